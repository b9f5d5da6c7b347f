#include "features/enterpretations/presentation/components/reading/list_geometry.h"

#include <algorithm>
#include <cmath>

namespace mirvale {

int ListGeometry::rowToActOn(int rowOnLine, qreal line, qreal introductionEnd, qreal viewBottom)
{
    if (rowOnLine >= 0)
        return rowOnLine;
    return line < introductionEnd && introductionEnd < viewBottom ? 0 : -1;
}

qreal ListGeometry::verseViewY(qreal verseTop, qreal verseBottom, qreal contentY, qreal height, qreal originY,
                               qreal contentHeight, bool placeAnyway)
{
    if (!placeAnyway && verseTop >= contentY && verseBottom <= contentY + height)
        return contentY;
    const qreal highest = originY + contentHeight - height;
    const qreal wanted = std::clamp(verseTop - height / 3, originY, std::max(originY, highest));
    return std::abs(wanted - contentY) >= 1 ? wanted : contentY;
}

ListGeometry::Place ListGeometry::placeOf(int row, bool rowRead, qreal readingLine, qreal introductionEnd)
{
    if (row >= 0 && rowRead)
        return Place::Range;
    return row < 0 || readingLine < introductionEnd ? Place::Chapter : Place::Unknown;
}

bool ListGeometry::wasAtStart(qreal contentY, qreal topMargin, qreal previousHeight)
{
    // The header sits just above the first card, so the view's distance from the start before the
    // change is measured against the header's old height.
    return contentY + topMargin + previousHeight < kStartZone;
}

} // namespace mirvale
