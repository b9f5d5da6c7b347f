#include "themes/app_fonts.h"

#include "core/services/asset_bundle.h"

#include <QFont>
#include <QFontDatabase>
#include <QSet>

#include <cstdio>

namespace mirvale {

namespace {

QString fontAsset(const QString &file) { return QStringLiteral("assets/fonts/") + file; }

// Chinese falls back to the system's CJK fonts (fonts-noto-cjk); the SC variants give the simplified
// forms, where the system's own choice may be the Japanese ones.
QStringList cjkFallbacks() { return {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")}; }

} // namespace

const std::vector<LogicalFont> &logicalFonts()
{
    static const std::vector<LogicalFont> fonts{
        {"times_new_roman",
         "Liberation Serif",
         {QStringLiteral("LiberationSerif-Regular.ttf"), QStringLiteral("LiberationSerif-Bold.ttf"),
          QStringLiteral("LiberationSerif-Italic.ttf"), QStringLiteral("LiberationSerif-BoldItalic.ttf")}},
        {"hafs", "Amiri Quran", {QStringLiteral("AmiriQuran.ttf")}},
        {"dubai",
         "Noto Sans Arabic",
         {QStringLiteral("NotoSansArabic-Regular.ttf"), QStringLiteral("NotoSansArabic-Bold.ttf")}},
        {"tahoma", "DejaVu Sans", {QStringLiteral("DejaVuSans.ttf"), QStringLiteral("DejaVuSans-Bold.ttf")}},
    };
    return fonts;
}

QStringList registerAppFonts()
{
    // The font database is process-wide: each file is added once, a file that failed is tried again.
    static QSet<QString> loaded;
    QStringList failed;
    for (const LogicalFont &font : logicalFonts()) {
        for (const QString &file : font.files) {
            if (loaded.contains(file))
                continue;
            const QString path = AssetBundle::path(fontAsset(file));
            if (QFontDatabase::addApplicationFont(path) < 0) {
                failed.append(path);
                std::fprintf(stderr, "Cannot load the font %s\n", qPrintable(path));
            } else {
                loaded.insert(file);
            }
        }
        QFont::insertSubstitutions(QString::fromLatin1(font.family),
                                   QStringList{QString::fromLatin1(font.realFamily)} + cjkFallbacks());
    }
    return failed;
}

} // namespace mirvale
