#pragma once

#include <QString>

#include <optional>

namespace mirvale {

// The reader's choice of page colours. Light is the program's own theme and the default.
enum class ThemeMode { Light = 0, Dark = 1, System = 2 };

// "light", "dark", "system" as stored; anything else is nothing.
[[nodiscard]] std::optional<ThemeMode> themeModeFromText(const QString &text);
[[nodiscard]] QString themeModeText(ThemeMode mode);
// Whether the page is dark for a choice and what the system prefers (nothing: unknown, so light).
[[nodiscard]] bool isDarkFor(ThemeMode mode, std::optional<bool> systemPrefersDark);
// What the platform prefers: on Windows the user's apps-use-light-theme value, elsewhere the
// platform theme's window colour; nothing when it cannot be told.
[[nodiscard]] std::optional<bool> systemPrefersDark();

} // namespace mirvale
