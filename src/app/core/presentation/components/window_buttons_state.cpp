/*
 * Mirrors the window's maximised state for the title bar's buttons and passes their clicks to the
 * window manager. The manager comes from the constructor or, once the container is ready, from its
 * provider; attach then registers this object as a listener and asks for the current state. The
 * answer and the manager's later callbacks all go through setMaximized, and the middle button's
 * icon and tooltip are derived from that flag.
 */
#include "core/presentation/components/window_buttons_state.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"

namespace mirvale {

WindowButtonsState::WindowButtonsState(QObject *parent)
    : ContainerElement(parent)
{
}

WindowButtonsState::WindowButtonsState(WindowManager *windowManager, QObject *parent)
    : ContainerElement(parent)
{
    attach(windowManager);
}

WindowButtonsState::~WindowButtonsState()
{
    if (m_windowManager)
        m_windowManager->removeListener(this);
}

void WindowButtonsState::containerReady() { attach(&container()->read(windowManagerProvider)); }

void WindowButtonsState::attach(WindowManager *windowManager)
{
    // The first manager stays: a containerReady after construction with a manager must not
    // register the listener twice.
    if (!windowManager || m_windowManager)
        return;
    m_windowManager = windowManager;
    windowManager->addListener(this);
    fireAndForget(queryMaximized(this, windowManager), QStringLiteral("Asking whether the window is maximised"));
}

// The pointers are taken by value so that they live in the coroutine's frame and can still be
// checked after the wait.
QCoro::Task<> WindowButtonsState::queryMaximized(QPointer<WindowButtonsState> self,
                                                 QPointer<WindowManager> windowManager)
{
    if (!windowManager)
        co_return;
    const bool maximized = co_await windowManager->isMaximized();
    // The buttons may be gone by the time the answer arrives.
    if (!self)
        co_return;
    self->setMaximized(maximized);
}

QString WindowButtonsState::middleTooltipKey() const
{
    return m_maximized ? QStringLiteral("window_restore") : QStringLiteral("window_maximize");
}

QString WindowButtonsState::middleIcon() const
{
    return m_maximized ? QStringLiteral("fullscreen_exit") : QStringLiteral("crop_square");
}

void WindowButtonsState::close()
{
    if (m_windowManager)
        m_windowManager->close();
}

void WindowButtonsState::toggleMaximized()
{
    if (!m_windowManager)
        return;
    // The flag is not touched here; it follows when the manager reports the change through
    // onWindowMaximize or onWindowUnmaximize.
    if (m_maximized)
        m_windowManager->unmaximize();
    else
        m_windowManager->maximize();
}

void WindowButtonsState::minimize()
{
    if (m_windowManager)
        m_windowManager->minimize();
}

void WindowButtonsState::onWindowMaximize() { setMaximized(true); }

void WindowButtonsState::onWindowUnmaximize() { setMaximized(false); }

void WindowButtonsState::setMaximized(bool maximized)
{
    // The first query and a callback can report the same state; the second report emits nothing.
    if (m_maximized == maximized)
        return;
    m_maximized = maximized;
    emit maximizedChanged();
}

} // namespace mirvale
