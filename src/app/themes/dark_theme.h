#pragma once

#include "themes/screen_config.h"
#include "themes/light_theme.h"

namespace mirvale {

// The night-reading theme: the light theme's sizes and amber accent on a dark page with light text.
[[nodiscard]] LightTheme darkTheme(const ScreenConfig &config);

// The theme for a configuration, dark or light.
[[nodiscard]] LightTheme themeFor(const ScreenConfig &config, bool dark);

} // namespace mirvale
