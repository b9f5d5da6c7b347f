#pragma once

#include "app_export.h"

namespace mirvale {

// What must be in place before the first QML that uses controls is loaded: the Material style, the
// shipped fonts under their logical names with the theme's family as the default, and the "zh" locale.
MIRVALE_APP_EXPORT void prepareAppearance();

} // namespace mirvale
