/*
 * Tracks one submission as a plain value that is changed by making copies.
 */
#pragma once

#include <QString>

#include <optional>

namespace mirvale {

// The note form's sending state.
struct RangeReporterState
{
    bool loading = false;
    bool sent = false;
    std::optional<QString> error;

    struct Changes
    {
        std::optional<bool> loading;
        std::optional<bool> sent;
        std::optional<QString> error;
    };
    [[nodiscard]] RangeReporterState copyWith(Changes c) const
    {
        // An error left out is carried over, so a copy can set or replace one but never clear it.
        return {c.loading.value_or(loading), c.sent.value_or(sent),
                c.error ? std::move(c.error) : std::optional(error)};
    }
    bool operator==(const RangeReporterState &) const = default;
};

} // namespace mirvale
