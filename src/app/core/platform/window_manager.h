#pragma once

#include "core/container/provider.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QSize>

#include <functional>
#include <optional>

namespace mirvale {

// Told after every maximise or restore of the main window, whatever caused it.
class WindowListener
{
public:
    virtual ~WindowListener() = default;
    virtual void onWindowMaximize() {}
    virtual void onWindowUnmaximize() {}
};

struct WindowOptions
{
    std::optional<QSize> size;
    bool center = false;
    std::optional<QSize> minimumSize;
    std::optional<QColor> backgroundColor;
    bool skipTaskbar = false;
    bool titleBarHidden = false;
};

// The application's only way to act on the main window. QML calls the invokables; `maximized`
// follows every maximise and restore.
class WindowManager : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool maximized READ isMaximizedNow NOTIFY maximizedChanged FINAL)
public:
    using QObject::QObject;

    virtual QCoro::Task<> ensureInitialized() = 0;
    // Applies the options in the fixed start order once the window is ready, then runs `then`;
    // the caller does not wait.
    void waitUntilReadyToShow(WindowOptions options, std::function<QCoro::Task<>()> then);

    virtual void setTitleBarHidden(bool hidden) = 0;
    [[nodiscard]] virtual bool isFullScreen() const = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    [[nodiscard]] virtual bool isMinimized() const = 0;
    virtual void setSize(QSize size) = 0;
    virtual void setMinimumSize(QSize size) = 0;
    virtual void setBackgroundColor(QColor color) = 0;
    virtual void setSkipTaskbar(bool skip) = 0;
    // Centres on the work area of the screen under the pointer, else of the primary screen.
    virtual void center() = 0;
    virtual QCoro::Task<> show() = 0;
    virtual void focus() = 0;

    Q_INVOKABLE virtual void startDragging() = 0;
    // The pressed edges or corner follow the pointer until the button is released, as a framed
    // window's border does.
    Q_INVOKABLE virtual void startResizing(Qt::Edges edges) = 0;
    [[nodiscard]] virtual bool isMaximizedNow() const = 0;
    QCoro::Task<bool> isMaximized() const;
    Q_INVOKABLE virtual void maximize() = 0;
    Q_INVOKABLE virtual void unmaximize() = 0;
    Q_INVOKABLE virtual void minimize() = 0;
    Q_INVOKABLE virtual void restore() = 0; // from minimised
    Q_INVOKABLE virtual void close() = 0;
    // Maximises a normal window and restores a maximised one (title-bar double click).
    Q_INVOKABLE void toggleMaximize();

    void addListener(WindowListener *listener);
    void removeListener(WindowListener *listener);
    [[nodiscard]] qsizetype listenerCount() const { return m_listeners.size(); }

signals:
    void maximizedChanged();

protected:
    // Implementations call this on every change of the maximised state.
    void notifyMaximized(bool maximized);

private:
    QList<WindowListener *> m_listeners;
};

extern const Provider<WindowManager> windowManagerProvider;

} // namespace mirvale
