#pragma once

#include "app_export.h"

namespace mirvale {

// The loading indicator's geometry and its one formula.
struct DotsLoadingGeometry
{
    static constexpr double width = 60;
    static constexpr double height = 30;
    static constexpr double dotDiameter = 15;
    static constexpr int dotCount = 3;
    static constexpr int cycleMilliseconds = 1400;
};

// Scale of dot `index` (0 = leftmost) at `phase` (0..1) of the cycle: the dots swell one after another.
[[nodiscard]] MIRVALE_APP_EXPORT double dotsLoadingScale(double phase, int index);

} // namespace mirvale
