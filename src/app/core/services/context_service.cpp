/*
 * Shows short messages one at a time, each with an optional action, and looks up the item that
 * serves as the current context. ContextService passes its toasts on to ToastController, which
 * holds one text, one action and one timer, so a new toast overwrites the last. The serial goes up
 * with each toast, so a handle from an earlier show() cannot dismiss a later one.
 */
#include "core/services/context_service.h"

#include "core/container/container.h"
#include "core/services/navigation_service.h"

#include <utility>

namespace mirvale {

const Provider<ContextService> contextServiceProvider{"contextServiceProvider",
                                                      [](Container &c) { return std::make_shared<ContextService>(c); }};

ToastController::ToastController(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDisplayMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_action = nullptr;
        setShown(false);
    });
}

int ToastController::show(const QString &text) { return show(text, {}, nullptr); }

int ToastController::show(const QString &text, const QString &actionText, std::function<void()> action)
{
    m_text = text;
    // Without a callable action the label is dropped too, so actionText stays empty.
    m_actionText = action ? actionText : QString();
    m_action = std::move(action);
    ++m_serial;
    m_timer.start(m_action ? kActionDisplayMilliseconds : kDisplayMilliseconds);
    // Replacing a visible toast emits only toastChanged, since setShown(true) then finds no
    // change.
    emit toastChanged();
    setShown(true);
    return m_serial;
}

void ToastController::act()
{
    // Taken out first because dismiss() clears m_action, and run last so that a toast shown by the
    // action is not dismissed.
    std::function<void()> action = std::exchange(m_action, nullptr);
    dismiss(m_serial);
    if (action)
        action();
}

void ToastController::dismiss(int serial)
{
    if (serial != m_serial)
        return;
    m_timer.stop();
    m_action = nullptr;
    setShown(false);
}

void ToastController::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
}

ContextService::ContextService(Container &container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
}

QQuickItem *ContextService::currentContext() const
{
    return m_container.read(navigationServiceProvider).contentNavigator();
}

int ContextService::showToast(const QString &message) { return m_toasts.show(message); }

int ContextService::showToast(const QString &message, const QString &actionText, std::function<void()> action)
{
    return m_toasts.show(message, actionText, std::move(action));
}

} // namespace mirvale
