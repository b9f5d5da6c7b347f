/*
 * A snapshot of the recitation that is changed by making a new one: copyWith() takes the fields to
 * replace and keeps the rest, and snapshots compare field by field.
 */
#pragma once

#include "features/enterpretations/data/models/verse.h"

#include <QList>

#include <optional>

namespace mirvale {

// Which range and verse are being recited.
struct AudioPlayerState
{
    std::optional<qint64> rangeId;
    bool loading = false;
    QList<Verse> verses;
    qint64 currentVerseNumber = 0;
    qint64 chapterNumber = 0;
    bool isPlaying = false;
    // The current verse's file is on its way and nothing plays yet.
    bool fetching = false;

    // Designated initializers must name these fields in the order declared here.
    struct Changes
    {
        std::optional<qint64> chapterNumber;
        std::optional<qint64> currentVerseNumber;
        std::optional<bool> isPlaying;
        std::optional<bool> loading;
        std::optional<qint64> rangeId;
        std::optional<QList<Verse>> verses;
        std::optional<bool> fetching;
    };
    [[nodiscard]] AudioPlayerState copyWith(Changes c) const
    {
        // The values are matched by position, so they must follow the order of the state's
        // members. An absent rangeId keeps the old one, so copyWith() cannot clear it.
        return {c.rangeId ? c.rangeId : rangeId,
                c.loading.value_or(loading),
                std::move(c.verses).value_or(verses),
                c.currentVerseNumber.value_or(currentVerseNumber),
                c.chapterNumber.value_or(chapterNumber),
                c.isPlaying.value_or(isPlaying),
                c.fetching.value_or(fetching)};
    }
    bool operator==(const AudioPlayerState &) const = default;
};

} // namespace mirvale
