#pragma once

#include "core/container/provider.h"
#include "core/container/state_holder.h"
#include "features/enterpretations/presentation/states/verses_state.h"

#include <QCoro/QCoroTask>

namespace mirvale {

class Container;

// Reads the verses of one range for the panels that show it.
class VersesProvider : public StateHolder<VersesState>
{
    Q_OBJECT
public:
    VersesProvider(Container &container, qint64 rangeId);
    [[nodiscard]] qint64 rangeId() const { return m_rangeId; }

private:
    QCoro::Task<> load();

    Container &m_container;
    qint64 m_rangeId;
};

extern const FamilyProvider<VersesProvider, qint64> versesProvider;

} // namespace mirvale
