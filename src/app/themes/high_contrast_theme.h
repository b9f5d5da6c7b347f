#pragma once

#include "themes/screen_config.h"
#include "themes/light_theme.h"

namespace mirvale {

// The high-contrast theme for low vision: white text on black, yellow in place of the amber with
// black on it, every text at 7:1 or more on what it is set on, the focus ring at 3:1 or more on every
// surface a control sits on. Sizes are the light theme's.
[[nodiscard]] LightTheme highContrastTheme(const ScreenConfig &config);

// The theme for a configuration: high contrast over the dark or light choice.
[[nodiscard]] LightTheme themeFor(const ScreenConfig &config, bool dark, bool highContrast);

} // namespace mirvale
