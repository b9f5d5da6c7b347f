#pragma once

#include <QQuickItem>

// Scrolls `flickable` so that `item`, somewhere in its content, stands in the middle of its view: a
// pointer can only press what is on screen.
inline void scrollIntoView(QQuickItem *flickable, QQuickItem *item)
{
    if (!flickable || !item)
        return;
    const qreal y = item->mapToItem(flickable, QPointF(0, 0)).y();
    const qreal wanted = flickable->property("contentY").toReal() + y - (flickable->height() - item->height()) / 2;
    const qreal lowest = flickable->property("originY").toReal();
    const qreal highest = lowest + qMax<qreal>(0, flickable->property("contentHeight").toReal() - flickable->height());
    flickable->setProperty("contentY", qBound(lowest, wanted, highest));
}
