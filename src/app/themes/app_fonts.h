#pragma once

#include "app_export.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace mirvale {

// The logical font families the interface names and the shipped fonts behind them.
struct LogicalFont
{
    const char *family;     // what QML writes: font.family: "hafs"
    const char *realFamily; // the family inside the shipped files
    QStringList files;      // under assets/fonts
};

[[nodiscard]] MIRVALE_APP_EXPORT const std::vector<LogicalFont> &logicalFonts();

// Loads the shipped fonts and maps each logical family onto its real one, with the CJK fonts of the
// system behind it so Chinese text never shows boxes. Returns the files that could not be loaded.
MIRVALE_APP_EXPORT QStringList registerAppFonts();

} // namespace mirvale
