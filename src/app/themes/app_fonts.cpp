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

const char *const kTextFamily = "times_new_roman";

} // namespace

QStringList chineseFaces(ChineseDisplay display)
{
#if defined(Q_OS_WIN)
    // Song/Ming first, then the interface face, then the neighbouring region's.
    switch (display) {
    case ChineseDisplay::Taiwan:
        return {QStringLiteral("PMingLiU"), QStringLiteral("Microsoft JhengHei UI"),
                QStringLiteral("Microsoft JhengHei"), QStringLiteral("MingLiU_HKSCS")};
    case ChineseDisplay::HongKong:
        return {QStringLiteral("MingLiU_HKSCS"), QStringLiteral("Microsoft JhengHei UI"),
                QStringLiteral("Microsoft JhengHei"), QStringLiteral("PMingLiU")};
    case ChineseDisplay::Simplified: break;
    }
    return {QStringLiteral("SimSun"), QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Microsoft YaHei")};
#else
    switch (display) {
    case ChineseDisplay::Taiwan: return {QStringLiteral("Noto Serif CJK TC"), QStringLiteral("Noto Sans CJK TC")};
    case ChineseDisplay::HongKong:
        // Noto Serif has no Hong Kong cut everywhere; the Taiwan serif is the nearer Ming face.
        return {QStringLiteral("Noto Serif CJK HK"), QStringLiteral("Noto Sans CJK HK"),
                QStringLiteral("Noto Serif CJK TC"), QStringLiteral("Noto Sans CJK TC")};
    case ChineseDisplay::Simplified: break;
    }
    return {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")};
#endif
}

QString textFamily(ChineseDisplay display)
{
    switch (display) {
    case ChineseDisplay::Taiwan: return QString::fromLatin1(kTextFamily) + QStringLiteral("_tw");
    case ChineseDisplay::HongKong: return QString::fromLatin1(kTextFamily) + QStringLiteral("_hk");
    case ChineseDisplay::Simplified: break;
    }
    return QString::fromLatin1(kTextFamily) + QStringLiteral("_sc");
}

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
    // The Chinese text families: the script's Chinese faces first, so that digits, brackets and quotes
    // inside Chinese are the Chinese face's (full width), the shipped serif for the letters they lack.
    const QString serif = QString::fromLatin1(logicalFonts().front().realFamily);
    for (ChineseDisplay display : {ChineseDisplay::Simplified, ChineseDisplay::Taiwan, ChineseDisplay::HongKong})
        QFont::insertSubstitutions(textFamily(display), chineseFaces(display) + QStringList{serif} + cjkFallbacks());
    return failed;
}

} // namespace mirvale
