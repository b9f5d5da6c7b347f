/*
 * Repaints the dark theme in a handful of strong colours for low vision. highContrastTheme takes a
 * finished dark theme, which itself starts from the light one, and overwrites colours only, so
 * sizes, paddings and fonts pass through unchanged. The three-argument themeFor chooses between
 * this theme and the two-way dark or light choice.
 */
#include "themes/high_contrast_theme.h"

#include "themes/dark_theme.h"

namespace mirvale {

namespace {
// By the WCAG formula white on black gives 21:1, yellow about 19.6:1, cyan about 16.7:1 and grey
// about 11.5:1, so each is usable as text on black.
const QColor kBlack = QColor::fromRgba(0xFF000000);
const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);
const QColor kYellow = QColor::fromRgba(0xFFFFFF00);
const QColor kGrey = QColor::fromRgba(0xFFC0C0C0);
// Between black and yellow in lightness, so that it shows on the black page and the yellow bar.
const QColor kRing = QColor::fromRgba(0xFFE000E0);
const QColor kCyan = QColor::fromRgba(0xFF00FFFF);
} // namespace

LightTheme highContrastTheme(const ScreenConfig &config)
{
    // A colour not assigned below keeps its dark value, as reading.pageAction does with the amber;
    // a new theme field therefore needs a decision here too.
    LightTheme theme = darkTheme(config);
    theme.dark = true;
    theme.primaryColor = kYellow;
    theme.onPrimaryColor = kBlack;
    theme.backgroundColor = kBlack;
    theme.appBarColor = kYellow;
    for (TextStyle *style :
         {&theme.headlineLarge, &theme.headlineMedium, &theme.headlineSmall, &theme.titleLarge, &theme.titleMedium,
          &theme.titleSmall, &theme.bodyLarge, &theme.bodyMedium, &theme.bodySmall})
        *style = style->withColor(kWhite);
    theme.iconColor = kWhite;
    theme.input.borderColor = kWhite;
    theme.input.focusedBorderColor = kYellow;
    theme.input.labelColor = kWhite;
    theme.input.hintColor = kGrey;
    theme.input.iconColor = kWhite;
    theme.raisedButton.color = kYellow;
    theme.textButton.color = kYellow;

    ReadingColors &r = theme.reading;
    r.ink = kWhite;
    r.onPrimaryInk = kBlack;
    r.secondaryIcon = kWhite;
    // The surfaces share the page's black, so the white borders set below are what separates
    // sections, introductions and buttons from it.
    r.card = kBlack;
    r.versesBox = kBlack;
    r.section = kBlack;
    r.sectionBorder = kWhite;
    r.sectionTitle = kBlack;
    r.introduction = kBlack;
    r.introductionBorder = kWhite;
    r.introductionTitle = kBlack;
    r.button = kBlack;
    // An opaque grey, still dark enough to leave white text at about 13:1.
    r.buttonHover = QColor::fromRgba(0xFF303030);
    r.buttonBorder = kWhite;
    r.hover = QColor::fromRgbF(1, 1, 1, 0.18);
    r.ripple = QColor::fromRgbF(1, 1, 1, 0.3);
    r.highlight = kYellow;
    r.highlightInk = kBlack;
    // Dark enough for the white text at this theme's 7:1, still told apart from the black page.
    r.studyHighlights = {QColor::fromRgba(0xFF5C4700), QColor::fromRgba(0xFF005020), QColor::fromRgba(0xFF00397A),
                         QColor::fromRgba(0xFF6A0040)};
    r.selection = QColor::fromRgbF(0, 0.4, 1, 0.5);
    r.selectionOnPrimary = QColor::fromRgbF(1, 1, 1, 0.5);
    // About 5.2:1 against black and 3.7:1 against yellow, so one colour clears 3:1 on both.
    r.focusRing = kRing;
    r.sheet = kBlack;
    r.sheetInk = kWhite;
    r.onPrimaryHover = QColor::fromRgbF(0, 0, 0, 0.12);
    r.disabledIcon = kGrey;
    r.field = kBlack;
    r.fieldHint = kGrey;
    r.link = kCyan;

    ShellColors &sh = theme.shell;
    // The bar is yellow here, so hover and ripple darken it where the light theme's white ones
    // would barely show.
    sh.barHover = QColor::fromRgbF(0, 0, 0, 0.15);
    sh.barRipple = QColor::fromRgbF(0, 0, 0, 0.3);
    sh.drawer = kBlack;
    sh.drawerInk = kWhite;
    sh.drawerHover = QColor::fromRgba(0xFF303030);
    sh.drawerRipple = QColor::fromRgbF(1, 1, 1, 0.3);
    // All three stops are the drawer's own black, which leaves no visible gradient on it.
    sh.stripGlow = kBlack;
    sh.stripGlowMiddle = kBlack;
    sh.stripGlowEnd = kBlack;
    sh.menu = kBlack;
    sh.toast = kWhite;
    sh.toastInk = kBlack;

    FormColors &f = theme.form;
    // Yellow replaces the maroon as fill and as text, hence the black onAccent.
    f.accent = kYellow;
    f.onAccent = kBlack;
    f.accentInk = kYellow;
    f.ink = kWhite;
    f.divider = kWhite;
    f.chip = kBlack;
    f.chipBorder = kWhite;
    f.track = kGrey;
    f.thumb = kYellow;
    f.fieldFocus = kYellow;
    f.errorBox = QColor::fromRgbF(1, 0, 0, 0.2);
    f.header = kBlack;
    return theme;
}

LightTheme themeFor(const ScreenConfig &config, bool dark, bool highContrast)
{
    // High contrast wins whatever dark says; otherwise the two-argument overload from dark_theme.h
    // decides.
    return highContrast ? highContrastTheme(config) : themeFor(config, dark);
}

} // namespace mirvale
