#pragma once

#include <QtGlobal>

namespace mirvale {

// The chapter list's rules over the numbers its view measures: where the reader is, what a key acts
// on, which place is kept, and when a view is taken back to its start. The first card sits at 0 in
// the list's content, the introduction (the list's header) above it.
class ListGeometry
{
public:
    ListGeometry() = delete;

    // How near the start a view still counts as at the start.
    static constexpr qreal kStartZone = 100;

    // The y, in the list's content, where the range the reader is on sits: a third of the way down.
    [[nodiscard]] static qreal readingLine(qreal contentY, qreal height) { return contentY + height / 3; }

    // Where the play key looks for the range in view: a little below the top edge.
    [[nodiscard]] static qreal playLine(qreal contentY, qreal height) { return contentY + qMin<qreal>(height / 4, 60); }

    // The row a key acts on: the one on its line or, while the introduction is on that line, the
    // first row once its top is in view; -1 where there is none.
    [[nodiscard]] static int rowToActOn(int rowOnLine, qreal line, qreal introductionEnd, qreal viewBottom);

    // Where the view goes for the recited verse, which spans verseTop to verseBottom in the content:
    // the verse a third of the way down, within the content's bounds. Where the verse is in view
    // already and need not be placed anyway, or where the view is within a pixel of the place, it
    // stays at contentY.
    [[nodiscard]] static qreal verseViewY(qreal verseTop, qreal verseBottom, qreal contentY, qreal height,
                                          qreal originY, qreal contentHeight, bool placeAnyway);

    enum class Place {
        Range,   // the range on the reading line
        Chapter, // the chapter alone: over the introduction, or below the last row
        Unknown, // a placeholder below the introduction: its range is not known yet
    };
    [[nodiscard]] static Place placeOf(int row, bool rowRead, qreal readingLine, qreal introductionEnd);

    // The view's start: its header whole, with the room above it that the header's first label
    // rises into.
    [[nodiscard]] static qreal startY(qreal originY, qreal topMargin) { return originY - topMargin; }

    // Whether a view whose header has just changed height from previousHeight was at the start before
    // the change, and so is taken back to it.
    [[nodiscard]] static bool wasAtStart(qreal contentY, qreal topMargin, qreal previousHeight);
};

} // namespace mirvale
