/*
 * Reads a Flickable's geometry by property name and reduces it to the two numbers that shouldLoad
 * compares.
 */
#include "features/enterpretations/presentation/components/reading/scroll_paging.h"

#include <QQuickItem>

#include <algorithm>

namespace mirvale {

ScrollPaging::Extent ScrollPaging::extentOf(const QQuickItem *flickable)
{
    if (!flickable)
        return {};
    const auto real = [flickable](const char *name) { return flickable->property(name).toReal(); };
    const qreal topMargin = real("topMargin");
    // At rest at the top, contentY is originY minus topMargin, so adding the margin makes that
    // position 0.
    const qreal position = real("contentY") - real("originY") + topMargin;
    // Content of 400 in a viewport of 800 gives 0, not -400.
    const qreal maxExtent =
        std::max<qreal>(0, real("contentHeight") + topMargin + real("bottomMargin") - flickable->height());
    return {position, maxExtent};
}

} // namespace mirvale
