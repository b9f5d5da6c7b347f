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
    for (TextStyle *style :
         {&theme.headlineLarge, &theme.headlineMedium, &theme.headlineSmall, &theme.titleLarge, &theme.titleMedium,
          &theme.titleSmall, &theme.bodyLarge, &theme.bodyMedium, &theme.bodySmall})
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
    // The same four hues, deep enough for the light text.
    r.studyHighlights = {QColor::fromRgba(0xFF5E4B0C), QColor::fromRgba(0xFF24502C), QColor::fromRgba(0xFF1F3F66),
                         QColor::fromRgba(0xFF62243A)};
    r.selection = QColor(amber.red(), amber.green(), amber.blue(), 70);
    r.selectionOnPrimary = QColor::fromRgbF(1, 1, 1, 0.5);
    r.focusRing = amber.lighter(130);
    r.sheet = QColor::fromRgba(0xFF1E1C19);
    r.sheetInk = ink;
    r.disabledIcon = QColor::fromRgba(0x61FFFFFF);
    r.field = QColor::fromRgba(0xFF2A2824);
    r.fieldHint = QColor::fromRgba(0x8AFFFFFF);
    // The light page's blue would sink into the dark sheet.
    r.link = QColor::fromRgba(0xFF8AB4F8);
    r.pageAction = amber;

    // The title bar takes a dimmed amber, which also lets its white title read (5.9:1); the drawer
    // goes a deeper slate.
    theme.appBarColor = QColor::fromRgba(0xFF8A5A14);
    ShellColors &sh = theme.shell;
    sh.drawer = QColor::fromRgba(0xFF242C34);
    sh.drawerInk = ink;
    sh.drawerRipple = QColor::fromRgbF(1, 1, 1, 0.2);
    sh.drawerShadow = QColor::fromRgbF(0, 0, 0, 0.4);
    sh.stripGlow = QColor::fromRgbF(1, 1, 1, 0.12);
    sh.stripGlowMiddle = QColor::fromRgbF(1, 1, 1, 0.05);
    sh.menu = QColor::fromRgba(0xFF2A2824);
    sh.menuShadow = QColor::fromRgbF(0, 0, 0, 0.5);
    // A light toast, so that it stands out on the dark page.
    sh.toast = ink;
    sh.toastInk = QColor::fromRgba(0xFF1E1C19);

    // The maroon fills stay; maroon text would sink into the dark sheet, so it takes a light rose.
    FormColors &f = theme.form;
    f.onAccent = QColor::fromRgba(0xFFF5F0E8);
    f.accentInk = QColor::fromRgba(0xFFE8A0A0);
    f.ink = ink;
    f.divider = QColor::fromRgba(0xFF3A3833);
    f.chip = QColor::fromRgba(0xFF2F2C28);
    f.chipBorder = QColor::fromRgbF(1, 1, 1, 0.08);
    f.track = QColor::fromRgbF(1, 1, 1, 0.15);
    f.thumb = ink;
    f.thumbShadow = QColor::fromRgbF(0, 0, 0, 0.5);
    f.fieldFocus = QColor::fromRgba(0xFF8AB4F8);
    f.errorBox = QColor::fromRgbF(0.9, 0.35, 0.35, 0.15);
    f.header = QColor::fromRgba(0xFF2A2824);
    return theme;
}

LightTheme themeFor(const ScreenConfig &config, bool dark) { return dark ? darkTheme(config) : lightTheme(config); }

} // namespace mirvale
