/*
 * Computes a window's rectangle during a resize from the starting rectangle, the pointer's offset
 * and the size limits, treating each axis separately. It keeps no state.
 */
#include "core/platform/window_resize.h"

#include <algorithm>

namespace mirvale {

namespace {
// The minimum wins over a smaller maximum: bounded(50, 100, 80) gives 100.
int bounded(int value, int low, int high) { return std::max(low, std::min(value, std::max(low, high))); }
} // namespace

QRect WindowResize::resized(QRect start, Qt::Edges edges, QPoint delta, QSize minimum, QSize maximum)
{
    QRect r = start;
    if (edges.testFlag(Qt::LeftEdge)) {
        const int width = bounded(start.width() - delta.x(), minimum.width(), maximum.width());
        // QRect::right() is left + width - 1, hence the + 1. From left 100 and width 400, a delta
        // of 50 gives width 350 and left 150.
        r.setLeft(start.right() + 1 - width);
    } else if (edges.testFlag(Qt::RightEdge)) {
        r.setWidth(bounded(start.width() + delta.x(), minimum.width(), maximum.width()));
    }
    if (edges.testFlag(Qt::TopEdge)) {
        const int height = bounded(start.height() - delta.y(), minimum.height(), maximum.height());
        r.setTop(start.bottom() + 1 - height);
    } else if (edges.testFlag(Qt::BottomEdge)) {
        r.setHeight(bounded(start.height() + delta.y(), minimum.height(), maximum.height()));
    }
    return r;
}

} // namespace mirvale
