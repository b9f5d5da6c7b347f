// The high-contrast page colours: every text at 7:1 or more on what it is set on, the focus ring at
// 3:1 or more on every surface a control sits on, and the choice that selects them.
#include "core/presentation/components/responsive_builder.h"
#include "themes/screen_config.h"
#include "themes/contrast.h"
#include "themes/high_contrast_theme.h"
#include "themes/theme_mode.h"

#include <QtTest>

using namespace mirvale;

namespace {
// Measures the high-contrast theme's colours and checks when that theme is selected. Two helpers
// list colour pairs from a theme: texts with their backgrounds, and surfaces that carry a focus
// ring. The _data slots turn these lists into rows, and the matching slots compute one contrast
// ratio per row. Translucent colours are first flattened with blend, because a ratio needs the
// colour that is really seen. The last slots follow a theme choice through its stored text and
// through the builder that supplies the theme.
QColor blend(const QColor &over, const QColor &under)
{
    // The weight is the alpha of the upper colour: white at 0.5 over black gives 0.5 in each
    // channel. The alpha of the lower colour is ignored and the result is opaque, so the lower
    // colour has to be opaque itself.
    const qreal a = over.alphaF();
    return QColor::fromRgbF(over.redF() * a + under.redF() * (1 - a), over.greenF() * a + under.greenF() * (1 - a),
                            over.blueF() * a + under.blueF() * (1 - a));
}

// Each text of the program with the surface it is set on, in a theme.
QList<std::tuple<QString, QColor, QColor>> textPairs(const LightTheme &t)
{
    const ReadingColors &r = t.reading;
    const ShellColors &sh = t.shell;
    const FormColors &f = t.form;
    // Hover, selection, error and toast colours are blended over the surface beneath them, so that
    // each pair holds a background that can be measured. A new text in the theme is checked only
    // once it has a pair here.
    QList<std::tuple<QString, QColor, QColor>> pairs{
        {"page text", t.bodyLarge.color(), t.backgroundColor},
        {"card", r.ink, r.card},
        {"verses", r.ink, r.versesBox},
        {"section", r.ink, r.section},
        {"section title", r.ink, r.sectionTitle},
        {"introduction", r.ink, r.introduction},
        {"introduction title", r.ink, r.introductionTitle},
        {"recited verse", r.highlightInk, r.highlight},
        {"subject", r.onPrimaryInk, t.primaryColor},
        {"hovered subject", r.onPrimaryInk, blend(r.onPrimaryHover, t.primaryColor)},
        {"title bar", t.onPrimaryColor, t.primaryColor},
        {"sheet", r.sheetInk, r.sheet},
        {"selected text", r.ink, blend(r.selection, r.section)},
        {"selected subject", r.onPrimaryInk, blend(r.selectionOnPrimary, t.primaryColor)},
        {"link", r.link, r.sheet},
        {"go-to-verse", r.ink, r.field},
        {"go-to-verse hint", r.fieldHint, r.field},
        {"form text", f.ink, r.sheet},
        {"settings title", f.accentInk, r.sheet},
        {"settings header", f.onAccent, f.accent},
        {"unchosen choice", t.bodyMedium.color(), f.chip},
        {"field label", t.input.labelColor, r.sheet},
        {"field hint", t.input.hintColor, r.sheet},
        {"focused field label", f.fieldFocus, r.sheet},
        {"note error", f.accentInk, blend(f.errorBox, r.sheet)},
        {"about header", t.titleSmall.color(), f.header},
        {"drawer", sh.drawerInk, sh.drawer},
        {"hovered drawer row", sh.drawerInk, sh.drawerHover},
        {"current chapter", r.onPrimaryInk, t.primaryColor},
        {"toast", sh.toastInk, blend(sh.toast, t.backgroundColor)},
        {"menu", t.titleSmall.color(), sh.menu},
    };
    // The reader's highlights: the text keeps its ink on each of the four.
    for (qsizetype i = 0; i < 4; ++i)
        pairs.append({QString("highlight %1").arg(i + 1), r.ink, r.studyHighlights.value(i)});
    return pairs;
}

// Every surface a control with a focus ring sits on.
QList<std::pair<QString, QColor>> ringSurfaces(const LightTheme &t)
{
    // One ring colour serves all these surfaces, so making it stand out more on one may cost
    // contrast on another.
    return {{"page", t.backgroundColor}, {"card", t.reading.card},   {"verses", t.reading.versesBox},
            {"sheet", t.reading.sheet},  {"drawer", t.shell.drawer}, {"title bar", t.primaryColor},
            {"menu", t.shell.menu},      {"choice", t.form.chip},    {"settings header", t.form.accent}};
}
} // namespace

class HighContrastThemeTest : public QObject
{
    Q_OBJECT

private slots:
    void textContrast_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("background");
        // The theme is built from the screen size, so the pairs are measured at three widths: 35
        // pairs each, 105 rows. The width is part of the row name, which keeps the names distinct.
        for (const double width : {500.0, 1280.0, 1920.0})
            for (const auto &[name, text, background] : textPairs(highContrastTheme(ScreenConfig(QSizeF(width, 800)))))
                QTest::addRow("%g %s", width, qPrintable(name)) << width << text << background;
    }

    void textContrast()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, background);
        // What shows through a translucent background would change the ratio, so such a row fails
        // here before a misleading number is computed. A pair that fails here needs blend in
        // textPairs.
        QCOMPARE(background.alpha(), 255);
        const double ratio = contrastRatio(text, background);
        QVERIFY2(ratio >= 7.0,
                 qPrintable(QString("%1 on %2: %3").arg(text.name(QColor::HexArgb), background.name()).arg(ratio)));
    }

    void focusRingContrast_data()
    {
        QTest::addColumn<QColor>("surface");
        for (const auto &[name, surface] : ringSurfaces(highContrastTheme(ScreenConfig(QSizeF(1280, 800)))))
            QTest::newRow(qPrintable(name)) << surface;
    }

    void focusRingContrast()
    {
        QFETCH(QColor, surface);
        // The ring comes from a theme built for the same 1280 by 800 screen as the surfaces in the
        // rows, so both belong to one theme.
        const QColor ring = highContrastTheme(ScreenConfig(QSizeF(1280, 800))).reading.focusRing;
        const double ratio = contrastRatio(ring, surface);
        QVERIFY2(ratio >= 3.0, qPrintable(QString("ring %1 on %2: %3").arg(ring.name(), surface.name()).arg(ratio)));
    }

    // The stored choice, and what each choice gives with the system's high-contrast mode on, off or
    // unknown.
    void choice_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("system"); // -1 unknown, 0 off, 1 on
        QTest::addColumn<bool>("highContrast");
        // The explicit choice holds whether the system's mode is off or unknown.
        QTest::newRow("high contrast") << int(ThemeMode::HighContrast) << -1 << true;
        QTest::newRow("high contrast, system off") << int(ThemeMode::HighContrast) << 0 << true;
        QTest::newRow("system on") << int(ThemeMode::System) << 1 << true;
        QTest::newRow("system off") << int(ThemeMode::System) << 0 << false;
        // An unknown system state counts as off, so high contrast is not switched on by a guess.
        QTest::newRow("system unknown") << int(ThemeMode::System) << -1 << false;
        // Dark and Light are explicit choices too, and the system's high-contrast mode does not
        // override them.
        QTest::newRow("dark, system on") << int(ThemeMode::Dark) << 1 << false;
        QTest::newRow("light, system on") << int(ThemeMode::Light) << 1 << false;
    }

    void choice()
    {
        QFETCH(int, mode);
        QFETCH(int, system);
        QFETCH(bool, highContrast);
        const auto chosen = ThemeMode(mode);
        // A test column holds a plain int, so -1 is turned into an empty optional here, while 0
        // and 1 become false and true.
        const std::optional<bool> on = system < 0 ? std::nullopt : std::optional<bool>(system == 1);
        QCOMPARE(isHighContrastFor(chosen, on), highContrast);
        QCOMPARE(themeModeFromText(themeModeText(chosen)), std::optional<ThemeMode>(chosen));

        ResponsiveBuilder builder;
        builder.setWindowSize(QSizeF(1280, 800));
        // The system's dark preference is passed as unknown. The rows vary only the high-contrast
        // state, and the theme is read after both flags are set.
        builder.setDark(isDarkFor(chosen, std::nullopt));
        builder.setHighContrast(isHighContrastFor(chosen, on));
        const ScreenConfig config(QSizeF(1280, 800));
        // This checks both directions: rows expecting false fail if the builder still gives the
        // high-contrast theme. Both sides use 1280 by 800, so a difference cannot come from the
        // screen size.
        QCOMPARE(builder.theme() == highContrastTheme(config), highContrast);
    }

    // The exact spelling is fixed because the round trip in choice() would still pass if writing
    // and reading changed together, while settings already stored would no longer be understood.
    void storedText() { QCOMPARE(themeModeText(ThemeMode::HighContrast), QStringLiteral("high_contrast")); }
};

QTEST_MAIN(HighContrastThemeTest)
#include "high_contrast_theme_test.moc"
