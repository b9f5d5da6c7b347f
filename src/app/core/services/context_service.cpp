/*
 * Keeps the state of the single toast and passes the service's messages on to it. show() starts
 * the timer, whose timeout hides the toast, and hands out a serial that dismiss() later checks.
 */
#include "core/services/context_service.h"

#include "core/container/container.h"
#include "core/services/navigation_service.h"

namespace mirvale {

const Provider<ContextService> contextServiceProvider{"contextServiceProvider",
                                                      [](Container &c) { return std::make_shared<ContextService>(c); }};

ToastController::ToastController(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDisplayMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] { setShown(false); });
}

int ToastController::show(const QString &text)
{
    m_text = text;
    ++m_serial;
    // Starting a running timer begins its interval again, so a replacing toast gets its full 2000
    // ms.
    m_timer.start();
    emit toastChanged();
    setShown(true);
    return m_serial;
}

void ToastController::dismiss(int serial)
{
    // A handle from a replaced toast does nothing: once toast 2 is shown, dismiss(1) leaves it up.
    if (serial != m_serial)
        return;
    m_timer.stop();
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

} // namespace mirvale
