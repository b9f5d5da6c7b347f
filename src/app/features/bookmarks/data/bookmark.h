#pragma once

#include <QDateTime>
#include <QString>

namespace mirvale {

// A bookmarked range, kept by chapter and verse numbers rather than by range id, so that it outlives
// a content update that renumbers or regroups the ranges. (chapter, first verse) names it.
struct Bookmark
{
    qint64 chapterNumber = 0;
    qint64 fromVerse = 0;
    qint64 toVerse = 0;
    QString subject;
    QDateTime createdAt; // UTC, to the millisecond

    bool operator==(const Bookmark &) const = default;

    // Whether the bookmark belongs to the range chapter:from–to: same chapter, first verse inside.
    [[nodiscard]] bool isIn(qint64 chapter, qint64 from, qint64 to) const
    {
        return chapterNumber == chapter && fromVerse >= from && fromVerse <= to;
    }
};

} // namespace mirvale
