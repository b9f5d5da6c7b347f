#pragma once

#include <QDateTime>
#include <QString>

namespace mirvale {

// The reader's note on a range, kept like a bookmark by chapter and verses so that it outlives a
// content update that renumbers the ranges. (chapter, first verse) names it: one note per range.
struct Note
{
    qint64 chapterNumber = 0;
    qint64 fromVerse = 0;
    qint64 toVerse = 0;
    QString text;
    QDateTime createdAt; // UTC, to the millisecond
    QDateTime updatedAt;

    bool operator==(const Note &) const = default;

    [[nodiscard]] bool isIn(qint64 chapter, qint64 from, qint64 to) const
    {
        return chapterNumber == chapter && fromVerse >= from && fromVerse <= to;
    }
};

} // namespace mirvale
