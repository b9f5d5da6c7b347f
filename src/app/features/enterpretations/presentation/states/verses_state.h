/*
 * Holds a verse list with its loading flag and makes changed copies of the two.
 */
#pragma once

#include "features/enterpretations/data/models/verse.h"

#include <QList>

#include <optional>

namespace mirvale {

// The verses one panel shows.
struct VersesState
{
    QList<Verse> verses;
    bool loading = false;

    struct Changes
    {
        std::optional<QList<Verse>> verses;
        std::optional<bool> loading;
    };
    [[nodiscard]] VersesState copyWith(Changes c) const
    {
        // A given empty list replaces the verses; only an absent one keeps them.
        return {std::move(c.verses).value_or(verses), c.loading.value_or(loading)};
    }
    bool operator==(const VersesState &) const = default;
};

} // namespace mirvale
