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
const char *const kInterfaceFamily = "interface";

} // namespace

namespace {

// Noto CJK of the region, serif or sans: the faces elsewhere than on Windows, and on Windows where
// they are installed (the system's own faces come first there).
QStringList notoFaces(ChineseDisplay display, bool serif)
{
    const QString kind = serif ? QStringLiteral("Noto Serif CJK ") : QStringLiteral("Noto Sans CJK ");
    switch (display) {
    case ChineseDisplay::Taiwan: return {kind + QStringLiteral("TC")};
    // Noto has no Hong Kong cut everywhere; the Taiwan one is the nearer.
    case ChineseDisplay::HongKong: return {kind + QStringLiteral("HK"), kind + QStringLiteral("TC")};
    case ChineseDisplay::Simplified: break;
    }
    return {kind + QStringLiteral("SC")};
}

#if defined(Q_OS_WIN)
QStringList windowsSongFaces(ChineseDisplay display)
{
    switch (display) {
    case ChineseDisplay::Taiwan: return {QStringLiteral("PMingLiU"), QStringLiteral("MingLiU_HKSCS")};
    case ChineseDisplay::HongKong: return {QStringLiteral("MingLiU_HKSCS"), QStringLiteral("PMingLiU")};
    case ChineseDisplay::Simplified: break;
    }
    return {QStringLiteral("SimSun")};
}

QStringList windowsInterfaceFaces(ChineseDisplay display)
{
    if (display == ChineseDisplay::Simplified)
        return {QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Microsoft YaHei")};
    return {QStringLiteral("Microsoft JhengHei UI"), QStringLiteral("Microsoft JhengHei")};
}
#endif

} // namespace

QStringList chineseFaces(ChineseDisplay display)
{
#if defined(Q_OS_WIN)
    return windowsSongFaces(display) + windowsInterfaceFaces(display) + notoFaces(display, true)
        + notoFaces(display, false);
#else
    QStringList faces;
    const QStringList serif = notoFaces(display, true);
    const QStringList sans = notoFaces(display, false);
    // Each cut's serif before its sans, so a missing Hong Kong serif falls to the Hong Kong sans.
    for (qsizetype i = 0; i < serif.size(); ++i)
        faces << serif[i] << sans[i];
    return faces;
#endif
}

QStringList chineseInterfaceFaces(ChineseDisplay display)
{
#if defined(Q_OS_WIN)
    return windowsInterfaceFaces(display) + windowsSongFaces(display) + notoFaces(display, false)
        + notoFaces(display, true);
#else
    return notoFaces(display, false) + notoFaces(display, true);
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

QString interfaceFamily(ChineseDisplay display)
{
    switch (display) {
    case ChineseDisplay::Taiwan: return QString::fromLatin1(kInterfaceFamily) + QStringLiteral("_tw");
    case ChineseDisplay::HongKong: return QString::fromLatin1(kInterfaceFamily) + QStringLiteral("_hk");
    case ChineseDisplay::Simplified: break;
    }
    return QString::fromLatin1(kInterfaceFamily) + QStringLiteral("_sc");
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
    for (ChineseDisplay display : {ChineseDisplay::Simplified, ChineseDisplay::Taiwan, ChineseDisplay::HongKong}) {
        QFont::insertSubstitutions(textFamily(display), chineseFaces(display) + QStringList{serif} + cjkFallbacks());
        QFont::insertSubstitutions(interfaceFamily(display),
                                   chineseInterfaceFaces(display) + QStringList{serif} + cjkFallbacks());
    }
    return failed;
}

} // namespace mirvale
