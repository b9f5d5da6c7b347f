#pragma once

#include <QObject>
#include <QPointer>

namespace mirvale {

class HolderBase;

// What a holder coroutine keeps across a co_await: false once the holder is discarded, even while its
// deferred deletion is still pending.
class HolderGuard
{
public:
    explicit HolderGuard(HolderBase *holder);
    [[nodiscard]] explicit operator bool() const;

private:
    QPointer<HolderBase> m_holder;
};

// Base of every state holder. A family discards a holder when its last watch handle goes; a result
// that arrives afterwards must be dropped, so coroutines check guard() after every co_await.
// stateChanged() is every holder's one change signal, which its properties name as their NOTIFY.
class HolderBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] HolderGuard guard() { return HolderGuard(this); }
    [[nodiscard]] bool isDiscarded() const { return m_discarded; }

    // Marks the holder dead at once and deletes it when control returns to the event loop, so a
    // holder is never deleted from inside one of its own signal emissions.
    void discard();

signals:
    void stateChanged();

private:
    bool m_discarded = false;
};

inline HolderGuard::HolderGuard(HolderBase *holder)
    : m_holder(holder)
{
}

inline HolderGuard::operator bool() const { return m_holder && !m_holder->isDiscarded(); }

} // namespace mirvale
