#pragma once

namespace mirvale::host {

// A window rectangle: origin and size.
struct WindowRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowRect &, const WindowRect &) = default;
};

// The DPI that the window's values are given in (100 %).
inline constexpr double kBaseDpi = 96.0;

// One value in 96-DPI units → physical pixels at `dpi`: value × dpi / 96, truncated toward zero.
[[nodiscard]] int scaleToDpi(int value, double dpi);

// Each of origin and size scaled on its own with scaleToDpi.
[[nodiscard]] WindowRect scaleToDpi(WindowRect units, double dpi);

} // namespace mirvale::host
