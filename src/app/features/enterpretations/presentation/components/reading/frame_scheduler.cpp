/*
 * Turns a request into a one-shot wait for the window's next frame swap: schedule() sets a flag,
 * arm() connects, onFrameSwapped() undoes both and signals, and a request made without a window
 * waits for windowChanged.
 */
#include "features/enterpretations/presentation/components/reading/frame_scheduler.h"

#include <QQuickWindow>

namespace mirvale {

FrameScheduler::FrameScheduler(QQuickItem *parent)
    : QQuickItem(parent)
{
    m_windowConnection = connect(this, &QQuickItem::windowChanged, this, [this] {
        if (m_scheduled)
            arm();
    });
}

void FrameScheduler::schedule()
{
    m_scheduled = true;
    arm();
}

void FrameScheduler::arm()
{
    QQuickWindow *w = window();
    if (!w || w == m_armedWindow)
        return;
    disconnect(m_frameConnection);
    m_armedWindow = w;
    // frameSwapped comes from the render thread where there is one; the slot runs on ours.
    m_frameConnection =
        connect(w, &QQuickWindow::frameSwapped, this, &FrameScheduler::onFrameSwapped, Qt::QueuedConnection);
    w->update();
}

void FrameScheduler::onFrameSwapped()
{
    if (!m_scheduled)
        return;
    // The flag and the connection are cleared before the signal, so a slot that calls schedule()
    // again starts a new wait.
    m_scheduled = false;
    disconnect(m_frameConnection);
    m_armedWindow = nullptr;
    emit frameDrawn();
}

} // namespace mirvale
