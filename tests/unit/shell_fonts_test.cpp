#include "themes/app_fonts.h"

#include "core/presentation/components/responsive_builder.h"
#include "support/text_shaping.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QtTest>

#include <algorithm>

using namespace mirvale;

namespace {

// The glyph runs of one line of text set in `family`.
QList<QGlyphRun> shape(const QString &text, const QString &family)
{
    return text_shaping::shapeLine(text, QFont(family, 20));
}

// The theme's text style `name` (one of its nine, or "reading": the body text in the reading family)
// for the reader's script `display`, as the program builds it.
TextStyle themeStyle(ChineseDisplay display, const QString &name)
{
    ResponsiveBuilder builder;
    builder.setTextFamilies(interfaceFamily(display), textFamily(display));
    const LightTheme &theme = builder.theme();
    if (name == QLatin1String("reading"))
        return theme.bodyLarge.withFamily(theme.readingFamily);
    const QMetaProperty property =
        LightTheme::staticMetaObject.property(LightTheme::staticMetaObject.indexOfProperty(name.toLatin1()));
    return property.readOnGadget(&theme).value<TextStyle>();
}

} // namespace

class ShellFontsTest : public QObject
{
    Q_OBJECT
private slots:
    // The returned list has to be empty for every font to count as loaded.
    void initTestCase() { QVERIFY2(registerAppFonts().isEmpty(), "every shipped font loads"); }

    void logicalFamiliesResolveToShippedFonts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("real");
        for (const LogicalFont &font : logicalFonts())
            QTest::newRow(font.family) << QString::fromLatin1(font.family) << QString::fromLatin1(font.realFamily);
    }

    void logicalFamiliesResolveToShippedFonts()
    {
        QFETCH(QString, family);
        QFETCH(QString, real);
        // QFontInfo reports the font actually matched, not the one asked for, so a silent
        // substitute shows up here.
        QCOMPARE(QFontInfo(QFont(family)).family(), real);
        // A request for bold must not make the font matching move to another family.
        QFont bold(family);
        bold.setBold(true);
        QCOMPARE(QFontInfo(bold).family(), real);
        // Shipped with their licences.
        const LogicalFont &font =
            *std::find_if(logicalFonts().begin(), logicalFonts().end(),
                          [&](const LogicalFont &f) { return family == QLatin1String(f.family); });
        for (const QString &file : font.files)
            QVERIFY2(QFile::exists(QString::fromLocal8Bit(qgetenv("MIRVALE_DATA_DIR")) + "/assets/fonts/" + file),
                     qPrintable(file));
    }

    void licencesShip()
    {
        const QString dir = QString::fromLocal8Bit(qgetenv("MIRVALE_SOURCE_DIR")) + "/assets/fonts/";
        for (const char *name : {"LICENSE-LiberationSerif.txt", "LICENSE-AmiriQuran.txt", "LICENSE-NotoSansArabic.txt",
                                 "LICENSE-DejaVuSans.txt"}) {
            QFile file(dir + QLatin1String(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), name);
            // Lower-cased so that the spelling of the licence titles does not matter; either of
            // the two licence texts is accepted.
            const QByteArray text = file.readAll().toLower();
            QVERIFY(text.contains("open font license") || text.contains("bitstream vera"));
        }
    }

    // Joined Arabic letters take their contextual forms: the shaped glyphs differ from the isolated
    // ones the font maps the characters to, and nothing is drawn as a missing glyph.
    void arabicShapes_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("hafs") << "hafs";
        QTest::newRow("dubai") << "dubai";
        QTest::newRow("tahoma") << "tahoma";
        QTest::newRow("times_new_roman falls back") << "times_new_roman";
    }

    void arabicShapes()
    {
        QFETCH(QString, family);
        const QString word = QString::fromUtf8("بسم");
        const QList<QGlyphRun> runs = shape(word, family);
        // A single run means one font drew the whole word, so looking at the first run below
        // covers every letter.
        QCOMPARE(runs.size(), 1);
        const QList<quint32> shaped = runs.first().glyphIndexes();
        // Glyph index 0 is the font's missing-glyph box.
        QVERIFY(!shaped.contains(0));
        // This maps the characters one by one without shaping, which gives the isolated forms to
        // compare with.
        const QList<quint32> isolated = runs.first().rawFont().glyphIndexesForString(word);
        QCOMPARE(shaped.size(), isolated.size());
        QList<quint32> reversed(isolated.rbegin(), isolated.rend()); // shaped runs are in visual order
        QVERIFY2(shaped != isolated && shaped != reversed, "the letters were not joined");
    }

    // Chinese in every logical family comes from a CJK font that has every character.
    void chineseNeverShowsBoxes_data()
    {
        QTest::addColumn<QString>("family");
        for (const LogicalFont &font : logicalFonts())
            QTest::newRow(font.family) << QString::fromLatin1(font.family);
    }

    void chineseNeverShowsBoxes()
    {
        QFETCH(QString, family);
        const QString text = QString::fromUtf8("古兰经注释请输入要搜索的内容最大化还原");
        const QList<QGlyphRun> runs = shape(text, family);
        QVERIFY(!runs.isEmpty());
        int glyphs = 0;
        for (const QGlyphRun &run : runs) {
            // The simplified-Chinese variant, not the Japanese one the system might pick first.
            QVERIFY2(run.rawFont().familyName().contains(QLatin1String("CJK SC"), Qt::CaseInsensitive),
                     qPrintable(run.rawFont().familyName()));
            QVERIFY(!run.glyphIndexes().contains(0));
            glyphs += run.glyphIndexes().size();
        }
        QCOMPARE(glyphs, text.size());
    }

    // Digits, brackets and quotes inside Chinese come from the Chinese face of the script, with the
    // quotes and brackets as wide as a character; each script has its own face (a Song/Ming one).
    void chineseTextKeepsOneFace_data()
    {
        QTest::addColumn<int>("display");
        QTest::addColumn<QString>("face");
        QTest::newRow("simplified") << int(ChineseDisplay::Simplified) << "CJK SC";
        QTest::newRow("taiwan") << int(ChineseDisplay::Taiwan) << "CJK TC";
        QTest::newRow("hong kong") << int(ChineseDisplay::HongKong) << "CJK HK";
    }

    void chineseTextKeepsOneFace()
    {
        QFETCH(int, display);
        QFETCH(QString, face);
        const QString family = textFamily(ChineseDisplay(display));
        const QString text = QString::fromUtf8("第（284）节“真主”说");
        const QList<QGlyphRun> runs = shape(text, family);
        QCOMPARE(runs.size(), 1);
        const QRawFont font = runs.first().rawFont();
        QVERIFY2(font.familyName().contains(face, Qt::CaseInsensitive), qPrintable(font.familyName()));
        QVERIFY2(text_shaping::fullWidthPunctuation(font), qPrintable(font.familyName()));
    }

    // The controls are set in the system's interface face of the script (a sans, Noto Sans CJK here),
    // the commentary's reading text in its Song/Ming face; a control's text with digits, brackets and
    // quotes is shaped as one run of that face, its punctuation full width.
    void textStylesUseTheirFaces_data()
    {
        QTest::addColumn<int>("display");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("face");
        const struct
        {
            ChineseDisplay display;
            const char *name;
            const char *cut;
        } scripts[] = {{ChineseDisplay::Simplified, "simplified", "SC"},
                       {ChineseDisplay::Taiwan, "taiwan", "TC"},
                       {ChineseDisplay::HongKong, "hong kong", "HK"}};
        for (const auto &script : scripts) {
            for (const char *style : {"headlineLarge", "headlineMedium", "headlineSmall", "titleLarge", "titleMedium",
                                      "titleSmall", "bodyLarge", "bodyMedium", "bodySmall"})
                QTest::addRow("%s, %s", script.name, style)
                    << int(script.display) << QString::fromLatin1(style)
                    << QStringLiteral("Noto Sans CJK ") + QLatin1String(script.cut);
            QTest::addRow("%s, reading text", script.name)
                << int(script.display) << QStringLiteral("reading")
                << QStringLiteral("Noto Serif CJK ") + QLatin1String(script.cut);
        }
    }

    void textStylesUseTheirFaces()
    {
        QFETCH(int, display);
        QFETCH(QString, style);
        QFETCH(QString, face);
        const TextStyle textStyle = themeStyle(ChineseDisplay(display), style);
        QVERIFY(!textStyle.family().isEmpty());
        const QString text = QString::fromUtf8("第（284）节“真主”说：下载本章朗诵");
        const QList<QGlyphRun> runs = text_shaping::shapeLine(text, textStyle.font());
        QCOMPARE(runs.size(), 1);
        const QRawFont font = runs.first().rawFont();
        QVERIFY2(font.familyName().compare(face, Qt::CaseInsensitive) == 0, qPrintable(font.familyName()));
        QVERIFY(!runs.first().glyphIndexes().contains(0));
        QVERIFY2(text_shaping::fullWidthPunctuation(font), qPrintable(font.familyName()));
    }
};

// Fonts need a QGuiApplication, so the variant without a GUI would not do here.
QTEST_MAIN(ShellFontsTest)
#include "shell_fonts_test.moc"
