/*
 * Turns a Flickable's raw measures into the position and extent that shouldLoad() compares.
 */
#include "features/enterpretations/presentation/components/reading/scroll_paging.h"

#include <algorithm>

namespace mirvale {

ScrollPaging::Extent ScrollPaging::extentOf(qreal contentY, qreal originY, qreal topMargin, qreal bottomMargin,
                                            qreal contentHeight, qreal height)
{
    const qreal position = contentY - originY + topMargin;
    // Content shorter than the viewport gives 0 instead of a negative extent.
    const qreal maxExtent = std::max<qreal>(0, contentHeight + topMargin + bottomMargin - height);
    return {position, maxExtent};
}

} // namespace mirvale
