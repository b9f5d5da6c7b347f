#pragma once

#include "app_library.h"
#include "engine_project.h"
#include "window_scale.h"

#include <QObject>
#include <QQuickView>

#include <memory>

class QScreen;

namespace mirvale::host {

#if defined(Q_OS_WIN)
namespace win32 {
class ThemeEventFilter;
}
#endif

// The window the engine draws into. It tells its owner when a close request was accepted.
class HostView final : public QQuickView
{
    Q_OBJECT
public:
    using QQuickView::QQuickView;

signals:
    void closed();

protected:
    bool event(QEvent *event) override;
};

// The program's main window: the engine's view with the application started on it. Created hidden,
// it becomes visible only once the engine has presented its first frame.
class HostWindow final : public QObject
{
    Q_OBJECT
public:
    explicit HostWindow(EngineProject project, QObject *parent = nullptr);
    ~HostWindow() override;

    // Opens the window with the origin and size given in 96-DPI units. False, with errorString() set,
    // when the application cannot be started on it; the window is then never shown.
    bool open(const QString &title, WindowRect units);
    // Stops the application and releases the view.
    void close();
    // Brings the window to the front, restoring it when minimised (a later start asked for it).
    void activate();
    // When set, an accepted close request ends the event loop with code 0.
    void setExitOnClose(bool exitOnClose) { m_exitOnClose = exitOnClose; }

    [[nodiscard]] QQuickView *view() const { return m_view.get(); }
    [[nodiscard]] bool isRevealed() const { return m_revealed; }
    [[nodiscard]] QString errorString() const { return m_error; }

signals:
    void revealed();
    // The user (or the application) closed the window.
    void closed();

private:
    bool onOpened();
    void onClosed();
    // Makes the window visible; returns whether it already was.
    bool reveal();

    EngineProject m_project;
    AppLibrary m_library;
    std::unique_ptr<HostView> m_view;
    mirvale::AppMain *m_app = nullptr;
#if defined(Q_OS_WIN)
    std::unique_ptr<win32::ThemeEventFilter> m_themeFilter;
#endif
    bool m_exitOnClose = false;
    bool m_revealed = false;
    QString m_error;
};

// The screen that contains `point` (device-independent pixels), else the one closest to it.
[[nodiscard]] QScreen *nearestScreen(QPoint point);

// Places a window that has no native window yet: the units are scaled by the DPI of the screen nearest
// their origin, the native window is created (hidden) and given exactly that physical rectangle.
// Returns the physical rectangle.
WindowRect placeWindow(QWindow &window, WindowRect units);

} // namespace mirvale::host
