/*
 * Maps the theme choice to and from its stored text and settles whether the page is dark and
 * whether it is high contrast. The two system readers return nothing when they cannot tell, and
 * isDarkFor and isHighContrastFor take such results as arguments, so those decisions query nothing
 * themselves. No state is kept between calls.
 */
#include "themes/theme_mode.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSettings>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace mirvale {

// The match is exact and case-sensitive, so "Dark" or empty text gives nothing and the caller
// picks the fallback.
std::optional<ThemeMode> themeModeFromText(const QString &text)
{
    if (text == QLatin1String("light"))
        return ThemeMode::Light;
    if (text == QLatin1String("dark"))
        return ThemeMode::Dark;
    if (text == QLatin1String("system"))
        return ThemeMode::System;
    if (text == QLatin1String("high_contrast"))
        return ThemeMode::HighContrast;
    return std::nullopt;
}

QString themeModeText(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::Dark: return QStringLiteral("dark");
    case ThemeMode::System: return QStringLiteral("system");
    case ThemeMode::HighContrast: return QStringLiteral("high_contrast");
    case ThemeMode::Light: break;
    }
    return QStringLiteral("light");
}

bool isDarkFor(ThemeMode mode, std::optional<bool> systemPrefersDark)
{
    switch (mode) {
    case ThemeMode::Dark:
    // High contrast counts as dark, so this mode yields true here and in isHighContrastFor.
    case ThemeMode::HighContrast: return true;
    case ThemeMode::System: return systemPrefersDark.value_or(false);
    case ThemeMode::Light: break;
    }
    return false;
}

bool isHighContrastFor(ThemeMode mode, std::optional<bool> systemHighContrast)
{
    switch (mode) {
    case ThemeMode::HighContrast: return true;
    // Independent of darkness: a light system with high contrast on gives true here but false from
    // isDarkFor.
    case ThemeMode::System: return systemHighContrast.value_or(false);
    case ThemeMode::Light:
    case ThemeMode::Dark: break;
    }
    return false;
}

std::optional<bool> systemHighContrast()
{
#ifdef Q_OS_WIN
    HIGHCONTRASTW contrast{};
    // The call fails unless the structure's size is filled in first.
    contrast.cbSize = sizeof(contrast);
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0))
        return std::nullopt;
    return (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
#else
    return std::nullopt;
#endif
}

std::optional<bool> systemPrefersDark()
{
#ifdef Q_OS_WIN
    // The value the host also reads for the title bar: 0 means dark.
    const QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    const QVariant value = personalize.value(QStringLiteral("AppsUseLightTheme"));
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    // A failed conversion also returns 0, which would read as dark; ok tells the two apart.
    const uint light = value.toUInt(&ok);
    return ok ? std::optional<bool>(light == 0) : std::nullopt;
#else
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return std::nullopt;
    // Qt 6.4 has no colour-scheme hint; the platform theme's palette carries the scheme.
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
    // Text lighter than its window means dark: window 0.2, text 0.9 gives true; equal lightness
    // gives false.
    return window.lightnessF() < text.lightnessF();
#endif
}

} // namespace mirvale
