#pragma once

#include "features/enterpretations/data/models/range.h"

#include <QList>

#include <optional>

namespace mirvale {

// The search results of one query, loaded page by page.
struct SearchState
{
    QList<Range> ranges;
    qint64 count = 0;
    qint64 limit = 1;  // ranges per page request; always 1
    qint64 offset = 0; // completed page requests: the row offset of the next one
    bool rangesLoading = false;
    bool isEnd = false;  // the last page request returned no range
    bool failed = false; // the last count or page request failed; no page is asked for by scrolling

    struct Changes
    {
        std::optional<qint64> count;
        std::optional<bool> failed;
        std::optional<bool> isEnd;
        std::optional<qint64> offset;
        std::optional<QList<Range>> ranges;
        std::optional<bool> rangesLoading;
    };
    [[nodiscard]] SearchState copyWith(Changes c) const
    {
        return {std::move(c.ranges).value_or(ranges),
                c.count.value_or(count),
                limit,
                c.offset.value_or(offset),
                c.rangesLoading.value_or(rangesLoading),
                c.isEnd.value_or(isEnd),
                c.failed.value_or(failed)};
    }
    bool operator==(const SearchState &) const = default;
};

} // namespace mirvale
