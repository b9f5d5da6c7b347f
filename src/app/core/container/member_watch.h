#pragma once

#include "core/container/container.h"
#include "core/container/holder_base.h"

#include <QObject>

namespace mirvale {

// An element's hold on one member of a family. Watching another argument takes the new member before
// the previous one goes (a member shared with another view is not discarded in between); while a
// member is held, its stateChanged() reaches the receiver's slot.
template<class T>
class MemberWatch
{
public:
    MemberWatch() = default;
    MemberWatch(const MemberWatch &) = delete;
    MemberWatch &operator=(const MemberWatch &) = delete;
    // The connection goes before the member, so that a member discarded now reaches no half-destroyed
    // receiver.
    ~MemberWatch() { QObject::disconnect(m_connection); }

    template<class Arg, class Receiver, class Slot>
    void watch(Container &container, const FamilyProvider<T, Arg> &family, const Arg &arg, Receiver *receiver,
               Slot slot)
    {
        QObject::disconnect(m_connection);
        WatchHandle<T> next = container.watch(family, arg);
        m_handle = std::move(next);
        m_connection = QObject::connect(m_handle.get(), &HolderBase::stateChanged, receiver, slot);
    }

    void reset()
    {
        QObject::disconnect(m_connection);
        m_handle.reset();
    }

    [[nodiscard]] T *get() const { return m_handle.get(); }
    T *operator->() const { return m_handle.get(); }
    [[nodiscard]] explicit operator bool() const { return bool(m_handle); }

private:
    WatchHandle<T> m_handle;
    QMetaObject::Connection m_connection;
};

} // namespace mirvale
