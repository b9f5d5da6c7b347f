#pragma once

#include "app_export.h"
#include "core/utils/chinese_script.h"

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

// The Chinese faces the commentary's reading text is set in for a display, best first: a Song/Ming
// face, then the system's interface face; on Windows the system's own, elsewhere Noto CJK of the region.
[[nodiscard]] MIRVALE_APP_EXPORT QStringList chineseFaces(ChineseDisplay display);
// The Chinese faces of the controls (buttons, menus, fields, bars, lists, toasts), best first: the
// system's interface face of the region, then its Song/Ming face.
[[nodiscard]] MIRVALE_APP_EXPORT QStringList chineseInterfaceFaces(ChineseDisplay display);
// The logical family of the reading text for a display: "times_new_roman_sc", "times_new_roman_tw",
// "times_new_roman_hk".
[[nodiscard]] MIRVALE_APP_EXPORT QString textFamily(ChineseDisplay display);
// The logical family of the controls for a display: "interface_sc", "interface_tw", "interface_hk".
[[nodiscard]] MIRVALE_APP_EXPORT QString interfaceFamily(ChineseDisplay display);

// Loads the shipped fonts and maps each logical family onto its real one, with the CJK fonts of the
// system behind it so Chinese text never shows boxes. The reading and interface families put the
// region's Chinese faces first, so that digits, quotes and brackets inside Chinese are the Chinese
// face's (full-width where it draws them so) rather than the Latin serif's. Returns the files that
// could not be loaded.
MIRVALE_APP_EXPORT QStringList registerAppFonts();

} // namespace mirvale
