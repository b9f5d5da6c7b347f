#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace mirvale {

// "After the next frame": schedule() asks the window for a frame and emits frameDrawn() on the UI
// thread once that frame has been drawn. Several schedule() calls before the frame give one signal.
class FrameScheduler : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit FrameScheduler(QQuickItem *parent = nullptr);

    Q_INVOKABLE void schedule();
    [[nodiscard]] bool isScheduled() const { return m_scheduled; }

signals:
    void frameDrawn();

private:
    void arm();
    void onFrameSwapped();

    bool m_scheduled = false;
    QPointer<QQuickWindow> m_armedWindow;
    QMetaObject::Connection m_frameConnection;
    QMetaObject::Connection m_windowConnection;
};

} // namespace mirvale
