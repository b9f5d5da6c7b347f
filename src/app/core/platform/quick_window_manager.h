#pragma once

#include "core/platform/window_manager.h"

#include <QPointer>
#include <QQuickWindow>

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
    [[nodiscard]] bool isMaximizedNow() const override;
    void maximize() override;
    void unmaximize() override;
    void minimize() override;
    void restore() override;
    void close() override;

    [[nodiscard]] QQuickWindow *window() const { return m_window; }

private:
    void onStateChanged(Qt::WindowState state);

    QPointer<QQuickWindow> m_window;
    bool m_wasMaximized = false;
};

} // namespace mirvale
