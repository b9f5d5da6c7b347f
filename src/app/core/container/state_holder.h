#pragma once

#include "core/container/holder_base.h"

#include <utility>

namespace mirvale {

// Keeps one immutable state record and replaces it as a whole; each replacement emits stateChanged().
template<class State>
class StateHolder : public HolderBase
{
public:
    using HolderBase::HolderBase;

    [[nodiscard]] const State &state() const { return m_state; }

protected:
    void setState(State next)
    {
        if (next == m_state)
            return;
        m_state = std::move(next);
        emit this->stateChanged();
    }

private:
    State m_state{};
};

} // namespace mirvale
