#include "window_scale.h"

#include <cmath>

namespace mirvale::host {

int scaleToDpi(int value, double dpi)
{
    const double product = static_cast<double>(value) * dpi / kBaseDpi;
    // A DPI that comes from a floating-point scale factor (1.2 → 115.19999…) must not lose a whole
    // pixel to rounding noise before the truncation.
    constexpr double kNoise = 1e-6;
    return static_cast<int>(std::trunc(product + (product < 0 ? -kNoise : kNoise)));
}

WindowRect scaleToDpi(WindowRect units, double dpi)
{
    return {scaleToDpi(units.x, dpi), scaleToDpi(units.y, dpi), scaleToDpi(units.width, dpi),
            scaleToDpi(units.height, dpi)};
}

} // namespace mirvale::host
