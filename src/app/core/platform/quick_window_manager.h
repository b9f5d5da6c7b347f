#pragma once

#include "core/platform/window_manager.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSize>

#include <optional>

namespace mirvale {

// The window manager over the QQuickWindow the engine draws into.
class QuickWindowManager final : public WindowManager
{
    Q_OBJECT
public:
    explicit QuickWindowManager(QQuickWindow *window);

    QCoro::Task<> ensureInitialized() override;
    void setTitleBarHidden(bool hidden) override;
    [[nodiscard]] bool isFullScreen() const override;
    void setFullScreen(bool fullScreen) override;
    [[nodiscard]] bool isMinimized() const override;
    void setSize(QSize size) override;
    void setMinimumSize(QSize size) override;
    void setBackgroundColor(QColor color) override;
    void setSkipTaskbar(bool skip) override;
    void center() override;
    QCoro::Task<> show() override;
    void focus() override;

    void startDragging() override;
    void startResizing(Qt::Edges edges) override;
    [[nodiscard]] bool isMaximizedNow() const override;
    void maximize() override;
    void unmaximize() override;
    void minimize() override;
    void restore() override;
    void close() override;

    [[nodiscard]] QQuickWindow *window() const { return m_window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onStateChanged(Qt::WindowState state);
    void endResizing();
    // The screen the window is centred on: the one under the pointer, else the primary one.
    [[nodiscard]] static QScreen *targetScreen();
    // The minimum asked for, within the work area of `screen`: a minimum larger than the screen
    // (1024 × 768 on a 1280 × 720 laptop at 200 %) would push the window past its edges.
    void applyMinimumSize(const QScreen *screen);

    // A resize the program carries out itself, where no window manager takes it over.
    struct PointerResize
    {
        Qt::Edges edges;
        // Geometry and pointer stay as they were when the resize began; each move is computed from
        // them.
        QRect startGeometry;
        QPoint startPointer;
    };

    QPointer<QQuickWindow> m_window;
    bool m_wasMaximized = false;
    std::optional<PointerResize> m_resize;
    QSize m_wantedMinimum;
};

} // namespace mirvale
