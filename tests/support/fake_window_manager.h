/*
 * Keeps a list of the requests made on the window, so a test can check what was asked and in which
 * order. Only the maximised flag changes with them: maximize(), unmaximize() and the test's own
 * report() set it and pass it on through notifyMaximized(). Setting full screen, for instance,
 * leaves isFullScreen() false.
 */
#pragma once

#include "core/platform/window_manager.h"

#include <QStringList>

// A window manager that records every request and reports maximise and restore like the real one.
class FakeWindowManager final : public mirvale::WindowManager
{
    Q_OBJECT
public:
    QStringList calls;
    bool maximizedNow = false;

    QCoro::Task<> ensureInitialized() override { co_return; }
    void setTitleBarHidden(bool) override { calls << QStringLiteral("setTitleBarHidden"); }
    [[nodiscard]] bool isFullScreen() const override { return false; }
    void setFullScreen(bool) override { calls << QStringLiteral("setFullScreen"); }
    [[nodiscard]] bool isMinimized() const override { return false; }
    void setSize(QSize) override { calls << QStringLiteral("setSize"); }
    void setMinimumSize(QSize) override { calls << QStringLiteral("setMinimumSize"); }
    void setBackgroundColor(QColor) override { calls << QStringLiteral("setBackgroundColor"); }
    void setSkipTaskbar(bool) override { calls << QStringLiteral("setSkipTaskbar"); }
    void center() override { calls << QStringLiteral("center"); }
    QCoro::Task<> show() override
    {
        calls << QStringLiteral("show");
        co_return;
    }
    void focus() override { calls << QStringLiteral("focus"); }

    void startDragging() override { calls << QStringLiteral("startDragging"); }
    // The edges are added as their flag value to tell directions apart: top (1) and left (2)
    // together give "startResizing 3".
    void startResizing(Qt::Edges edges) override { calls << QStringLiteral("startResizing %1").arg(int(edges)); }
    [[nodiscard]] bool isMaximizedNow() const override { return maximizedNow; }
    void maximize() override
    {
        // Entered before the notification, so requests a listener makes in answer come after this
        // one in the list.
        calls << QStringLiteral("maximize");
        report(true);
    }
    void unmaximize() override
    {
        calls << QStringLiteral("unmaximize");
        report(false);
    }
    void minimize() override { calls << QStringLiteral("minimize"); }
    void restore() override { calls << QStringLiteral("restore"); }
    void close() override { calls << QStringLiteral("close"); }

    // A maximise or restore done by the system, e.g. a keyboard shortcut.
    void report(bool maximized)
    {
        // Set first, so that a listener asking isMaximizedNow() gets the new value. An unchanged
        // value is notified again.
        maximizedNow = maximized;
        notifyMaximized(maximized);
    }
};
