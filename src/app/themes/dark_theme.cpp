#include "themes/dark_theme.h"

namespace mirvale {

namespace {

TextStyle recoloured(const TextStyle &style, const QColor &color) { return style.withColor(color); }

} // namespace

LightTheme darkTheme(const ScreenConfig &config)
{
    LightTheme theme = lightTheme(config);
    const QColor amber = QColor::fromRgba(LightTheme::kAmber);
    const QColor text = QColor::fromRgba(0xFFC9CBD8);
    const QColor ink = QColor::fromRgba(0xFFE8E4DC);

    theme.dark = true;
    theme.backgroundColor = QColor::fromRgba(0xFF121316);
    for (TextStyle *style : {&theme.headlineLarge, &theme.headlineMedium, &theme.headlineSmall, &theme.titleLarge,
                             &theme.titleMedium, &theme.titleSmall, &theme.bodyLarge, &theme.bodyMedium,
                             &theme.bodySmall})
        *style = recoloured(*style, text);
    theme.iconColor = ink;
    theme.input.labelColor = text;
    theme.input.hintColor = QColor::fromRgba(0xFF8C8E99);

    ReadingColors &r = theme.reading;
    r.ink = ink;
    // The subject buttons stay amber, so their text stays dark.
    r.onPrimaryInk = QColor::fromRgba(0xDE000000);
    r.secondaryIcon = QColor::fromRgba(0xFFBDBDBD);
    r.card = QColor::fromRgba(0xFF1E1C19);
    r.versesBox = QColor::fromRgba(0xFF29251F);
    r.section = QColor::fromRgba(0xFF221F1B);
    r.sectionBorder = QColor::fromRgba(0xFF8A7330);
    r.sectionTitle = QColor::fromRgba(0xFF3A3833);
    r.introduction = QColor::fromRgba(0xFF1E1C19);
    r.introductionBorder = QColor::fromRgba(0x33FFFFFF);
    r.introductionTitle = QColor::fromRgba(0xFF3D3222);
    r.button = QColor::fromRgba(0xFF2A2824);
    r.buttonHover = QColor::fromRgba(0xFF35322D);
    r.buttonBorder = QColor::fromRgba(0x33FFFFFF);
    r.hover = QColor::fromRgbF(1, 1, 1, 0.06);
    r.ripple = QColor::fromRgbF(1, 1, 1, 0.16);
    // A softer yellow than the light page's, with dark text on it, so the verse read stands out.
    r.highlight = QColor::fromRgba(0xFFE6C84A);
    r.highlightInk = QColor(Qt::black);
    r.selection = QColor(amber.red(), amber.green(), amber.blue(), 70);
    r.selectionOnPrimary = QColor::fromRgbF(1, 1, 1, 0.5);
    r.focusRing = amber.lighter(130);
    r.sheet = QColor::fromRgba(0xFF1E1C19);
    r.sheetInk = ink;
    return theme;
}

LightTheme themeFor(const ScreenConfig &config, bool dark) { return dark ? darkTheme(config) : lightTheme(config); }

} // namespace mirvale
