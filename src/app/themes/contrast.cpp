/*
 * Computes a text contrast ratio by blending the foreground over the background, weighing each
 * colour's linearised channels into a luminance and dividing the lighter by the darker.
 */
#include "themes/contrast.h"

#include <algorithm>
#include <cmath>

namespace mirvale {

namespace {

double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(double r, double g, double b)
{
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

} // namespace

double contrastRatio(const QColor &foreground, const QColor &background)
{
    const double a = foreground.alphaF();
    const auto blend = [a](double f, double b) { return a * f + (1 - a) * b; };
    const double fg =
        luminance(blend(foreground.redF(), background.redF()), blend(foreground.greenF(), background.greenF()),
                  blend(foreground.blueF(), background.blueF()));
    const double bg = luminance(background.redF(), background.greenF(), background.blueF());
    // White on black gives 1.05 / 0.05 = 21 and equal colours give 1; the 0.05 also keeps the
    // divisor above zero.
    return (std::max(fg, bg) + 0.05) / (std::min(fg, bg) + 0.05);
}

} // namespace mirvale
