/*
 * Carries out window operations on a QQuickWindow and turns its state changes into maximise
 * notifications. State queries read the window's flags afresh, while m_wasMaximized holds the
 * value last reported. Sizes are kept within a screen's work area, and the minimum asked for is
 * stored so that it can be bounded again on another screen. An edge resize goes to the window
 * system first; if that declines, an event filter follows the pointer from startResizing() until
 * endResizing().
 */
#include "core/platform/quick_window_manager.h"

#include "core/platform/window_resize.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace mirvale {

// The starting value is taken from the window, so one that is already maximised does not cause a
// notification at its first unrelated state change.
QuickWindowManager::QuickWindowManager(QQuickWindow *window)
    : m_window(window)
    , m_wasMaximized(window->windowStates().testFlag(Qt::WindowMaximized))
{
    connect(window, &QWindow::windowStateChanged, this, &QuickWindowManager::onStateChanged);
    // Moved to another monitor: the minimum is bounded by that monitor's work area instead.
    connect(window, &QWindow::screenChanged, this, [this](QScreen *screen) { applyMinimumSize(screen); });
}

QCoro::Task<> QuickWindowManager::ensureInitialized() { co_return; }

void QuickWindowManager::onStateChanged(Qt::WindowState)
{
    // The signal also comes for minimising and full screen, and its single state can hide a
    // maximised flag that is still set. The full set of flags is read instead, and only a real
    // change goes on.
    const bool maximized = isMaximizedNow();
    if (maximized == m_wasMaximized)
        return;
    // Stored before the listeners run: one that changes the window state again re-enters here and
    // must be compared with the new value.
    m_wasMaximized = maximized;
    notifyMaximized(maximized);
}

void QuickWindowManager::setTitleBarHidden(bool hidden) { m_window->setFlag(Qt::FramelessWindowHint, hidden); }

bool QuickWindowManager::isFullScreen() const { return m_window->windowStates().testFlag(Qt::WindowFullScreen); }

void QuickWindowManager::setFullScreen(bool fullScreen)
{
    // Only the full-screen flag changes, so a maximised flag survives and the window can return to
    // it afterwards.
    auto states = m_window->windowStates();
    states.setFlag(Qt::WindowFullScreen, fullScreen);
    m_window->setWindowStates(states);
}

bool QuickWindowManager::isMinimized() const { return m_window->windowStates().testFlag(Qt::WindowMinimized); }

QScreen *QuickWindowManager::targetScreen()
{
    // The pointer may lie on no screen. The result is null only if there is no primary screen
    // either, and callers must allow for that.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

void QuickWindowManager::setSize(QSize size)
{
    const QScreen *screen = targetScreen();
    // Width and height are bounded separately: 1600 × 700 on a work area of 1366 × 728 becomes
    // 1366 × 700.
    m_window->resize(screen ? size.boundedTo(screen->availableGeometry().size()) : size);
}

void QuickWindowManager::setMinimumSize(QSize size)
{
    // Kept as asked, not as bounded, so that a move from a small screen to a larger one brings the
    // full minimum back.
    m_wantedMinimum = size;
    applyMinimumSize(targetScreen());
}

void QuickWindowManager::applyMinimumSize(const QScreen *screen)
{
    // A default QSize is invalid, so a screen change before any minimum was asked for does
    // nothing.
    if (!m_window || !m_wantedMinimum.isValid())
        return;
    m_window->setMinimumSize(screen ? m_wantedMinimum.boundedTo(screen->availableGeometry().size()) : m_wantedMinimum);
}

void QuickWindowManager::setBackgroundColor(QColor color) { m_window->setColor(color); }

void QuickWindowManager::setSkipTaskbar(bool skip)
{
    // A tool window is the portable way to stay out of the taskbar. The window type is a value within
    // the flags, not a bit (Qt::Tool holds Qt::Window's bit): clearing it bit-wise would leave the type
    // Qt::Widget, a top-level window that Windows gives no taskbar button or Alt+Tab entry.
    const Qt::WindowFlags hints = m_window->flags() & ~Qt::WindowType_Mask;
    // Hints outside the type, such as the frameless one from setTitleBarHidden(), are carried
    // over.
    m_window->setFlags(hints | (skip ? Qt::Tool : Qt::Window));
}

void QuickWindowManager::center()
{
    const QScreen *screen = targetScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = m_window->size();
    // The work area's origin counts on a second monitor: with x = 1920, width 1920 and a window
    // 1280 wide, the left edge is 1920 + 320 = 2240.
    m_window->setPosition(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

QCoro::Task<> QuickWindowManager::show()
{
    if (isMinimized())
        restore();
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
    co_return;
}

void QuickWindowManager::focus() { m_window->requestActivate(); }

void QuickWindowManager::startDragging() { m_window->startSystemMove(); }

void QuickWindowManager::startResizing(Qt::Edges edges)
{
    if (!m_window || edges == Qt::Edges() || isMaximizedNow())
        return;
    if (m_window->startSystemResize(edges))
        return;
    // No window manager offers a system resize (a bare X server, for one): follow the pointer here.
    m_resize = PointerResize{edges, m_window->geometry(), QCursor::pos(m_window->screen())};
    // Installing the same filter twice leaves one in place, so a repeated start merely replaces
    // the values in m_resize.
    m_window->installEventFilter(this);
}

bool QuickWindowManager::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_resize || watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A move without the left button means that the release went unseen; the resize ends
        // rather than stick to the pointer.
        if (!mouse->buttons().testFlag(Qt::LeftButton)) {
            endResizing();
            break;
        }
        // Measured from the press, not from the last move, so clamping at the minimum or maximum
        // adds up no error. A press at x = 500 and a pointer at 540 give 40; back at 500, the
        // start geometry returns.
        const QPoint delta = mouse->globalPosition().toPoint() - m_resize->startPointer;
        m_window->setGeometry(WindowResize::resized(m_resize->startGeometry, m_resize->edges, delta,
                                                    m_window->minimumSize(), m_window->maximumSize()));
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::FocusOut: endResizing(); break;
    default: break;
    }
    return false; // the items still see the press and release
}

void QuickWindowManager::endResizing()
{
    m_resize.reset();
    if (m_window)
        m_window->removeEventFilter(this);
}

bool QuickWindowManager::isMaximizedNow() const
{
    return m_window && m_window->windowStates().testFlag(Qt::WindowMaximized);
}

void QuickWindowManager::maximize() { m_window->showMaximized(); }

void QuickWindowManager::unmaximize() { m_window->showNormal(); }

void QuickWindowManager::minimize() { m_window->showMinimized(); }

void QuickWindowManager::restore()
{
    // Clears the minimised flag alone, so a window minimised while maximised keeps its maximised
    // flag, which showNormal() would drop.
    auto states = m_window->windowStates();
    states.setFlag(Qt::WindowMinimized, false);
    m_window->setWindowStates(states);
}

void QuickWindowManager::close() { m_window->close(); }

} // namespace mirvale
