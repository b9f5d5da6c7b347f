#pragma once

#include "features/enterpretations/data/models/chapter.h"
#include "features/enterpretations/data/models/chapter_introduction.h"
#include "features/enterpretations/data/models/range.h"

#include <QList>

#include <optional>

namespace mirvale {

// One chapter screen's data: the chapter and its introduction, and the ranges paged in so far.
struct ChapterState
{
    // One range per page request, so offset counts both requests and rows.
    static constexpr qint64 kPageSize = 1;

    std::optional<Chapter> chapter;
    std::optional<ChapterIntroduction> chapterIntroduction;
    QList<Range> ranges;
    qint64 pageSize = kPageSize;
    qint64 offset = 0;
    bool loading = true;
    bool rangesLoading = false;
    bool isEnd = false;
    // How many ranges the pages hold in all, counted with the chapter; -1 until then.
    qint64 total = -1;
    // The last page read failed; no page is read until one is asked for again. (A failed chapter
    // read leaves no chapter once loading is over.)
    bool failed = false;

    struct Changes
    {
        std::optional<Chapter> chapter;
        std::optional<ChapterIntroduction> chapterIntroduction;
        std::optional<bool> failed;
        std::optional<bool> isEnd;
        std::optional<bool> loading;
        std::optional<qint64> offset;
        std::optional<QList<Range>> ranges;
        std::optional<bool> rangesLoading;
        std::optional<qint64> total;
    };
    // An argument not given keeps its value, so a copy never clears the chapter or introduction.
    [[nodiscard]] ChapterState copyWith(Changes c) const
    {
        return {c.chapter ? std::move(c.chapter) : std::optional(chapter),
                c.chapterIntroduction ? std::move(c.chapterIntroduction) : std::optional(chapterIntroduction),
                std::move(c.ranges).value_or(ranges),
                kPageSize,
                c.offset.value_or(offset),
                c.loading.value_or(loading),
                c.rangesLoading.value_or(rangesLoading),
                c.isEnd.value_or(isEnd),
                c.total.value_or(total),
                c.failed.value_or(failed)};
    }
    bool operator==(const ChapterState &) const = default;
};

} // namespace mirvale
