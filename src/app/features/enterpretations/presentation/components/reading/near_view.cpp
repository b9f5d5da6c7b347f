#include "features/enterpretations/presentation/components/reading/near_view.h"

#include <QQuickWindow>

namespace mirvale {

NearView::NearView(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void NearView::componentComplete()
{
    QQuickItem::componentComplete();
    watchWindow(window());
}

void NearView::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        watchWindow(data.window);
}

void NearView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    measure();
}

void NearView::watchWindow(QQuickWindow *window)
{
    disconnect(m_frameConnection);
    // Emitted on the UI thread before each frame is synchronised with the renderer, once the
    // frame's animations and layouts have moved everything to where that frame draws it.
    if (window)
        m_frameConnection = connect(window, &QQuickWindow::afterAnimating, this, &NearView::measure);
    measure();
}

void NearView::measure()
{
    // Out of a window nothing is drawn: the last measure stands until it is in one again.
    const QQuickWindow *w = window();
    if (!w || !isComponentComplete())
        return;
    const QRectF area = mapRectToScene(QRectF(0, 0, width(), height()));
    const qreal reach = w->height();
    const bool near =
        area.bottom() >= -reach && area.top() <= w->height() + reach && area.right() >= 0 && area.left() <= w->width();
    if (near == m_near)
        return;
    m_near = near;
    emit nearChanged();
}

} // namespace mirvale
