/*
 * Computes where a scrolling view should stand to bring an item into sight, and finds the view
 * that holds it. Nothing is scrolled here; the caller applies the returned contentY.
 */
#include "core/presentation/components/scroll_reveal.h"

#include <algorithm>

namespace mirvale {

QQuickItem *ScrollReveal::scrollerOf(QQuickItem *item)
{
    for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
        if (p->inherits("QQuickFlickable"))
            return p;
    return nullptr;
}

double ScrollReveal::contentYShowing(double contentY, double height, double itemTop, double itemHeight, double margin,
                                     double originY, double contentHeight, double topMargin, double bottomMargin)
{
    const double top = itemTop - margin;
    const double bottom = itemTop + itemHeight + margin;
    double wanted = contentY;
    // Scrolls down just far enough: with a height of 100, an item at 150 of height 20 and a margin
    // of 10, this gives min(140, 80) = 80. For an item taller than the view the top wins.
    if (bottom > contentY + height)
        wanted = std::min(top, bottom - height);
    if (top < wanted)
        wanted = top;
    const double first = originY - topMargin;
    // Content shorter than the view would put the end before the start, and clamp needs ordered
    // bounds.
    const double last = std::max(first, originY + contentHeight + bottomMargin - height);
    return std::clamp(wanted, first, last);
}

double ScrollReveal::contentYPlacing(double contentY, double height, double itemTop, double itemHeight, double margin,
                                     double share, double originY, double contentHeight, double topMargin,
                                     double bottomMargin)
{
    if (itemTop - margin >= contentY && itemTop + itemHeight + margin <= contentY + height)
        return contentY;
    const double first = originY - topMargin;
    const double last = std::max(first, originY + contentHeight + bottomMargin - height);
    return std::clamp(itemTop - share * height, first, last);
}

} // namespace mirvale
