#pragma once

#include <QString>

#include <array>

namespace mirvale {

// One step of the reading text size.
struct FontSizeSettings
{
    double multiplier;
    const char *label;

    // Index of the first option whose multiplier equals m exactly, else -1.
    [[nodiscard]] static int getIndexFromMultiplier(double m);
    // The shortest decimal text that reads back as m, always with a decimal point ("1.0", "1.4").
    [[nodiscard]] static QString decimalText(double m);
};

inline constexpr std::array<FontSizeSettings, 5> kFontSizeOptions = {{
    {0.7, "-3x"},
    {0.8, "-2x"},
    {1.0, "1x"},
    {1.2, "+2x"},
    {1.4, "+3x"},
}};

inline constexpr FontSizeSettings kDefaultFontSize{1.0, "Normal"};

} // namespace mirvale
