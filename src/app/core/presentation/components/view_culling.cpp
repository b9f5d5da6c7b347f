#include "view_culling.h"

#include <QQuickWindow>

namespace mirvale {

ViewCulling::ViewCulling(QObject *parent)
    : QObject(parent)
{
}

void ViewCulling::setTarget(QQuickItem *target)
{
    if (target == m_target)
        return;
    if (m_target) {
        disconnect(m_windowChanges);
        m_target->setOpacity(1);
    }
    m_target = target;
    if (m_target)
        m_windowChanges = connect(m_target, &QQuickItem::windowChanged, this, &ViewCulling::watchWindow);
    watchWindow(m_target ? m_target->window() : nullptr);
    emit targetChanged();
}

bool ViewCulling::isNearView(const QRectF &rect, const QSizeF &size)
{
    // Near enough that a page's move or a fast flick does not outrun it.
    const double margin = size.height();
    return rect.bottom() >= -margin && rect.top() <= size.height() + margin && rect.right() >= 0
        && rect.left() <= size.width();
}

void ViewCulling::watchWindow(QQuickWindow *window)
{
    if (window != m_window) {
        disconnect(m_frames);
        m_window = window;
        // Emitted on this thread once the frame's animations have run, before its scene is taken.
        if (m_window)
            m_frames = connect(m_window, &QQuickWindow::afterAnimating, this, &ViewCulling::update);
    }
    update();
}

void ViewCulling::update()
{
    if (!m_target || !m_window)
        return;
    const QRectF rect = m_target->mapRectToScene(QRectF(0, 0, m_target->width(), m_target->height()));
    m_target->setOpacity(isNearView(rect, m_window->size()) ? 1 : 0);
}

} // namespace mirvale
