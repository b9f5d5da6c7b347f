#pragma once

#include <QString>

#include <optional>

namespace mirvale {

// The reader's choice of page colours. Light is the program's own theme and the default; high
// contrast is for low vision.
enum class ThemeMode { Light = 0, Dark = 1, System = 2, HighContrast = 3 };

// "light", "dark", "system", "high_contrast" as stored; anything else is nothing.
[[nodiscard]] std::optional<ThemeMode> themeModeFromText(const QString &text);
[[nodiscard]] QString themeModeText(ThemeMode mode);
// Whether the page is dark for a choice and what the system prefers (nothing: unknown, so light).
[[nodiscard]] bool isDarkFor(ThemeMode mode, std::optional<bool> systemPrefersDark);
// Whether the page takes the high-contrast colours for a choice and the system's high-contrast mode
// (nothing: unknown, so off).
[[nodiscard]] bool isHighContrastFor(ThemeMode mode, std::optional<bool> systemHighContrast);
// Whether the system asks for high contrast: on Windows its high-contrast mode (SPI_GETHIGHCONTRAST);
// nothing elsewhere, where no such setting can be read.
[[nodiscard]] std::optional<bool> systemHighContrast();
// What the platform prefers: on Windows the user's apps-use-light-theme value, elsewhere the
// platform theme's window colour; nothing when it cannot be told.
[[nodiscard]] std::optional<bool> systemPrefersDark();

} // namespace mirvale
