#pragma once

#include <QtGlobal>

namespace mirvale {

// The paged lists' trigger: the next page is asked for when the scroll position comes within 600
// logical pixels of the end of the content, until the list has reached its end.
class ScrollPaging
{
public:
    static constexpr qreal kTriggerDistance = 600;

    struct Extent
    {
        qreal position = 0;  // how far the content has been scrolled from its start
        qreal maxExtent = 0; // the largest position: content plus margins minus the viewport
    };

    [[nodiscard]] static bool shouldLoad(qreal position, qreal maxExtent, bool isEnd)
    {
        return !isEnd && position >= maxExtent - kTriggerDistance;
    }

    // A Flickable's (ListView's) position and extent from its measures: contentY from the content's
    // origin, and contentHeight with topMargin and bottomMargin against the viewport's height.
    [[nodiscard]] static Extent extentOf(qreal contentY, qreal originY, qreal topMargin, qreal bottomMargin,
                                         qreal contentHeight, qreal height);
};

} // namespace mirvale
