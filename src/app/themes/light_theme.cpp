/*
 * Builds the light theme from a screen configuration and supplies the text style value type used
 * in it. lightTheme reads the font and icon scale factors once, applies them to text and icon
 * sizes, and fills in the colour groups for reading, shell and forms. TextStyle keeps its size in
 * pixels and converts to points only when font() is called. The dark theme starts from this
 * result, and the high-contrast theme from the dark one, so a value set here reaches them unless
 * they replace it.
 */
#include "themes/light_theme.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace mirvale {

namespace {

// QFont takes fractional sizes only in points; convert with the DPI Qt itself uses for the conversion.
qreal pointsPerPixel()
{
    // Null when no screen is available; 96 DPI then stands in.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    // At 96 DPI the factor is 0.75, so a 16 pixel style becomes 12 points. The second check keeps
    // a reported DPI of zero from causing a division by zero.
    return 72.0 / (dpi > 0 ? dpi : 96);
}

// Flutter-like weights 100..900 onto QFont weights (same numeric scale in Qt 6).
QFont::Weight toFontWeight(int weight) { return static_cast<QFont::Weight>(std::clamp(weight, 100, 900)); }

} // namespace

// Values are stored as given; an out-of-range weight is clamped only in font().
TextStyle::TextStyle(QString family, qreal size, QColor color, int weight, qreal height)
    : m_family(std::move(family))
    , m_size(size)
    , m_color(color)
    , m_weight(weight)
    , m_height(height)
{
}

// The QFont carries family, size and weight only. Colour and height have no place in it, so
// whoever draws the text must apply them separately.
QFont TextStyle::font() const
{
    QFont font(m_family);
    // QFont rejects point sizes of zero or less, so such a style keeps the default font size.
    if (m_size > 0)
        font.setPointSizeF(m_size * pointsPerPixel());
    font.setWeight(toFontWeight(m_weight));
    return font;
}

// Like the other with... methods, this changes a copy and leaves the original alone, so calls can
// be chained and a shared style is not altered.
TextStyle TextStyle::withWeight(int weight) const
{
    TextStyle copy = *this;
    copy.m_weight = weight;
    return copy;
}

TextStyle TextStyle::withColor(const QColor &color) const
{
    TextStyle copy = *this;
    copy.m_color = color;
    return copy;
}

TextStyle TextStyle::withSize(qreal size) const
{
    TextStyle copy = *this;
    copy.m_size = size;
    return copy;
}

TextStyle TextStyle::withFamily(const QString &family) const
{
    TextStyle copy = *this;
    copy.m_family = family;
    return copy;
}

TextStyle TextStyle::withHeight(qreal height) const
{
    TextStyle copy = *this;
    copy.m_height = height;
    return copy;
}

// Multiplies the current size, so repeated calls compound: 10 scaled by 1.5 twice gives 22.5.
TextStyle TextStyle::scaled(qreal factor) const { return withSize(m_size * factor); }

LightTheme lightTheme(const ScreenConfig &config)
{
    // Text and icons scale independently. Paddings, radii and border widths below use neither
    // factor.
    const qreal s = config.fontScaleFactor();
    const qreal i = config.iconScaleFactor();
    const QColor amber = QColor::fromRgba(LightTheme::kAmber);
    const QColor text = QColor::fromRgba(LightTheme::kTextColor);
    const QColor grey = QColor::fromRgba(0xFF9E9E9E);
    const QString family = QString::fromLatin1(LightTheme::kFontFamily);
    constexpr qreal bodyHeight = 1.4;

    LightTheme theme;
    theme.primaryColor = amber;
    theme.onPrimaryColor = QColor(Qt::white);
    theme.backgroundColor = QColor::fromRgba(LightTheme::kPageBackground);
    theme.fontFamily = family;
    theme.readingFamily = family;
    theme.appBarColor = amber;
    theme.appBarElevation = 0;
    theme.appBarCenterTitle = true;

    // With a font scale of 1.2 this style becomes 24 pixels and bodySmall 14.4; the steps between
    // styles keep their proportions.
    theme.headlineLarge = TextStyle(family, 20 * s, text);
    theme.headlineMedium = TextStyle(family, 18 * s, text);
    theme.headlineSmall = TextStyle(family, 17 * s, text);
    theme.titleLarge = TextStyle(family, 16 * s, text);
    theme.titleMedium = TextStyle(family, 15 * s, text);
    theme.titleSmall = TextStyle(family, 14 * s, text);
    // The body styles name weight 400 only to reach the height parameter after it; the headline
    // and title styles leave both to the constructor's defaults.
    theme.bodyLarge = TextStyle(family, 15 * s, text, 400, bodyHeight);
    theme.bodyMedium = TextStyle(family, 14 * s, text, 400, bodyHeight);
    theme.bodySmall = TextStyle(family, 12 * s, text, 400, bodyHeight);

    theme.iconSize = 23 * i;
    theme.iconColor = QColor(Qt::black);

    theme.input.borderRadius = 5;
    theme.input.borderColor = grey;
    theme.input.borderWidth = 2;
    theme.input.focusedBorderColor = amber;
    theme.input.focusedBorderWidth = 2;
    theme.input.labelColor = text;
    theme.input.hintColor = grey;
    theme.input.iconColor = amber;
    theme.input.filled = false;
    // Mobile screens get tighter fields, and below a lower minimum button height, 50 against 65.
    theme.input.horizontalPadding = config.isMobile() ? 12 : 20;
    theme.input.verticalPadding = config.isMobile() ? 8 : 20;

    theme.raisedButton.color = amber;
    theme.raisedButton.borderRadius = 5;
    theme.textButton.color = amber;
    theme.textButton.minimumHeight = config.isMobile() ? 50 : 65;

    ReadingColors &r = theme.reading;
    // Colours are written as AARRGGBB: alpha 0xDE is 222 of 255, or 87% black, so a little of the
    // surface shows through the text.
    r.ink = QColor::fromRgba(0xDE000000);
    // Copies ink, so it has to follow the line that sets it.
    r.onPrimaryInk = r.ink;
    r.secondaryIcon = QColor::fromRgba(0xFF424242);
    r.card = QColor::fromRgba(0xFFFFFBF2);
    r.versesBox = QColor::fromRgba(0xFFFBF3E2);
    r.section = QColor::fromRgba(0xFFFFF8EC);
    r.sectionBorder = QColor::fromRgba(0xFFD4AF37);
    r.sectionTitle = QColor::fromRgba(0xFFE3E3E3);
    r.introduction = QColor(Qt::white);
    r.introductionBorder = QColor::fromRgba(0x14000000);
    r.introductionTitle = QColor::fromRgba(0xFFFCE9CC);
    r.button = QColor(Qt::white);
    r.buttonHover = QColor::fromRgba(0xFFF5F5F5);
    r.buttonBorder = QColor::fromRgba(0x1F000000);
    r.hover = QColor::fromRgbF(0, 0, 0, 0.05);
    r.ripple = QColor::fromRgbF(0, 0, 0, 0.12);
    // The verse being recited: the amber softened into the verses' beige, dark text kept readable.
    r.highlight = QColor::fromRgba(0xFFF3D29F);
    // Yellow, green, blue and rose, pale enough for the dark text.
    r.studyHighlights = {QColor::fromRgba(0xFFFFE680), QColor::fromRgba(0xFFC4EBB8), QColor::fromRgba(0xFFC2DCF7),
                         QColor::fromRgba(0xFFF8C8D6)};
    // The amber at 90 of 255, about 35% opacity, so selected text stays visible through it.
    r.selection = QColor(amber.red(), amber.green(), amber.blue(), 90);
    r.selectionOnPrimary = QColor::fromRgbF(1, 1, 1, 0.5);
    // darker(140) divides the colour's HSV value by 1.4, giving a ring of the same hue that stands
    // out more on pale surfaces.
    r.focusRing = amber.darker(140);
    r.sheet = QColor(Qt::white);
    r.sheetInk = QColor::fromRgba(0xDE000000);
    r.onPrimaryHover = QColor::fromRgbF(1, 1, 1, 0.12);
    // Alpha 0x61 is 38% black; the field hint below uses 0x8A, 54%.
    r.disabledIcon = QColor::fromRgba(0x61000000);
    r.field = QColor(Qt::white);
    r.fieldHint = QColor::fromRgba(0x8A000000);
    // The link colour rich text has by default.
    r.link = QColor(Qt::blue);
    // The accent's own amber is 2.2:1 on the page; this deeper one reads at 5.4:1.
    r.pageAction = QColor::fromRgba(0xFF8F5500);

    ShellColors &sh = theme.shell;
    // Translucent white lightens whatever bar colour lies beneath, so hover and ripple need no
    // change when the dark theme dims the bar.
    sh.barHover = QColor::fromRgbF(1, 1, 1, 0.1);
    sh.barRipple = QColor::fromRgbF(1, 1, 1, 0.3);
    // Neither the dark nor the high-contrast theme replaces this colour or closeHover, so a change
    // here shows in all three.
    sh.windowButtons = QColor::fromRgbF(1, 1, 1, 0.1);
    sh.closeHover = QColor::fromRgbF(1, 0, 0, 0.2);
    sh.drawer = QColor::fromRgba(0xFF3F5060);
    sh.drawerInk = QColor(Qt::white);
    sh.drawerHover = QColor::fromRgbF(1, 1, 1, 0.06);
    sh.drawerRipple = QColor::fromRgbF(1, 1, 1, 0.25);
    sh.drawerShadow = QColor::fromRgbF(0, 0, 0, 0.2);
    // The three stops are the same white at falling opacity, 25%, 10% and then 0, so the last one
    // leaves the surface untouched.
    sh.stripGlow = QColor::fromRgbF(1, 1, 1, 0.25);
    sh.stripGlowMiddle = QColor::fromRgbF(1, 1, 1, 0.1);
    sh.stripGlowEnd = QColor::fromRgbF(1, 1, 1, 0);
    sh.menu = QColor(Qt::white);
    sh.menuShadow = QColor::fromRgbF(0, 0, 0, 0.12);
    sh.toast = QColor::fromRgbF(0, 0, 0, 0.87);
    sh.toastInk = QColor(Qt::white);

    FormColors &f = theme.form;
    const QColor maroon = QColor::fromRgba(0xFF800000);
    // accent is the fill and accentInk the same maroon as text. They are separate fields because
    // the dark theme keeps the fill but needs lighter text.
    f.accent = maroon;
    f.onAccent = QColor(Qt::white);
    f.accentInk = maroon;
    f.grip = QColor::fromRgbF(1, 1, 1, 0.5);
    f.ink = QColor(Qt::black);
    f.divider = QColor::fromRgba(0xFFECECEC);
    f.chip = QColor::fromRgba(0xFFECECEC);
    f.chipBorder = QColor::fromRgbF(0.925, 0.925, 0.925, 0.5);
    // 0xEC / 255 is about 0.925, so this is the divider's grey at half opacity.
    f.track = QColor::fromRgbF(0xEC / 255.0, 0xEC / 255.0, 0xEC / 255.0, 0.5);
    f.thumb = QColor(Qt::white);
    f.thumbShadow = QColor::fromRgbF(0, 0, 0, 0.25);
    f.fieldFocus = QColor::fromRgba(0xFF1C4C9E);
    f.errorBox = QColor::fromRgbF(0.5, 0, 0, 0.1);
    f.header = QColor::fromRgba(0xFFEBEBEB);
    // The fractions come to 228, 148 and 35 of 255. Hover and ripple share that colour and differ
    // only in opacity, and the darker themes inherit both.
    f.primaryHover = QColor::fromRgbF(0.894, 0.580, 0.137, 0.12);
    f.primaryRipple = QColor::fromRgbF(0.894, 0.580, 0.137, 0.35);
    return theme;
}

} // namespace mirvale
