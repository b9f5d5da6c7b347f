#pragma once

#include <cstdint>
#include <optional>

namespace mirvale::host {

// The dark title-bar setting for the user's "AppsUseLightTheme" value: 0 → dark, any other value →
// light; a value that could not be read → nothing is set and the system default stays.
[[nodiscard]] constexpr std::optional<bool> darkTitleBarFor(std::optional<std::uint32_t> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

} // namespace mirvale::host
