/*
 * Derives the screen configuration and theme from window size, pixel ratio, dark and contrast
 * flags and font families. Each setter stores its input first, then has build make a whole new
 * theme from the members, and signals last, so listeners read finished values. Unchanged input
 * causes neither a rebuild nor a signal.
 */
#include "core/presentation/components/responsive_builder.h"

namespace mirvale {

namespace {
// Until the frame reports its window, assume the start size of the window.
constexpr QSizeF kStartSize{1024, 768};
} // namespace

// The theme is made from m_config, which therefore has to stay declared before m_theme.
ResponsiveBuilder::ResponsiveBuilder(QObject *parent)
    : QObject(parent)
    , m_config(kStartSize)
    , m_theme(lightTheme(m_config))
{
}

void ResponsiveBuilder::setWindowSize(QSizeF size) { rebuild(size, m_config.devicePixelRatio()); }

void ResponsiveBuilder::setDevicePixelRatio(qreal ratio) { rebuild(m_config.screenSize(), ratio); }

void ResponsiveBuilder::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    m_theme = build();
    emit changed();
}

void ResponsiveBuilder::setHighContrast(bool highContrast)
{
    if (highContrast == m_highContrast)
        return;
    m_highContrast = highContrast;
    m_theme = build();
    emit changed();
}

void ResponsiveBuilder::setTextFamilies(const QString &controls, const QString &reading, bool notify)
{
    if (controls == m_interfaceFamily && reading == m_readingFamily)
        return;
    m_interfaceFamily = controls;
    m_readingFamily = reading;
    m_theme = build();
    // The theme is already new here even without the signal; bindings that read it earlier keep
    // their old value.
    if (notify)
        emit changed();
}

LightTheme ResponsiveBuilder::build() const
{
    // themeFor starts from its own fonts, so the chosen families are applied again on every build;
    // an empty family leaves the theme's own.
    LightTheme theme = themeFor(m_config, m_dark, m_highContrast);
    if (!m_readingFamily.isEmpty())
        theme.readingFamily = m_readingFamily;
    if (m_interfaceFamily.isEmpty() || m_interfaceFamily == theme.fontFamily)
        return theme;
    theme.fontFamily = m_interfaceFamily;
    for (TextStyle *style :
         {&theme.headlineLarge, &theme.headlineMedium, &theme.headlineSmall, &theme.titleLarge, &theme.titleMedium,
          &theme.titleSmall, &theme.bodyLarge, &theme.bodyMedium, &theme.bodySmall})
        *style = style->withFamily(m_interfaceFamily);
    return theme;
}

void ResponsiveBuilder::rebuild(QSizeF size, qreal ratio)
{
    ScreenConfig next(size, ratio);
    if (next == m_config)
        return;
    m_config = next;
    m_theme = build();
    emit changed();
}

} // namespace mirvale
