#pragma once

#include "features/enterpretations/data/models/range.h"

#include <QList>

#include <optional>

namespace mirvale {

// One range page's data: the range with its chapter and commentary, then every range of its chapter
// for the neighbour arrows.
struct RangeState
{
    std::optional<Range> range;
    QList<Range> chapterRanges;
    bool loading = true;
    // The last read (the range or its neighbours) failed.
    bool failed = false;

    struct Changes
    {
        std::optional<QList<Range>> chapterRanges;
        std::optional<bool> failed;
        std::optional<bool> loading;
        std::optional<Range> range;
    };
    [[nodiscard]] RangeState copyWith(Changes c) const
    {
        return {c.range ? std::move(c.range) : std::optional(range), std::move(c.chapterRanges).value_or(chapterRanges),
                c.loading.value_or(loading), c.failed.value_or(failed)};
    }
    bool operator==(const RangeState &) const = default;
};

} // namespace mirvale
