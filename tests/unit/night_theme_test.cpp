#include "core/container/container.h"
#include "core/presentation/components/responsive_builder.h"
#include "themes/screen_config.h"
#include "core/services/storage_service.h"
#include "features/enterpretations/presentation/components/reading/verses_panel_watch.h"
#include "features/settings/presentation/providers/theme_mode_provider.h"
#include "support/coro_test.h"
#include "support/settings_home.h"
#include "support/test_environment.h"
#include "themes/contrast.h"
#include "themes/dark_theme.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace mirvale;

class NightThemeTest : public QObject
{
    Q_OBJECT

    static QColor blend(const QColor &over, const QColor &under)
    {
        const qreal a = over.alphaF();
        return QColor::fromRgbF(over.redF() * a + under.redF() * (1 - a), over.greenF() * a + under.greenF() * (1 - a),
                                over.blueF() * a + under.blueF() * (1 - a));
    }

    static QColor textOn(const LightTheme &theme, const QString &surface, QColor *background)
    {
        const ReadingColors &r = theme.reading;
        if (surface == "card") {
            *background = r.card;
            return r.ink;
        }
        if (surface == "verses") {
            *background = r.versesBox;
            return r.ink;
        }
        if (surface == "section") {
            *background = r.section;
            return r.ink;
        }
        if (surface == "section title") {
            *background = r.sectionTitle;
            return r.ink;
        }
        if (surface == "introduction") {
            *background = r.introduction;
            return r.ink;
        }
        if (surface == "introduction title") {
            *background = r.introductionTitle;
            return r.ink;
        }
        if (surface == "recited verse") {
            *background = r.highlight;
            return r.highlightInk.isValid() ? r.highlightInk : r.ink;
        }
        if (surface == "subject") {
            *background = theme.primaryColor;
            return r.onPrimaryInk;
        }
        // Selected text keeps its ink; the selection lies under it.
        if (surface == "selected text") {
            *background = blend(r.selection, r.section);
            return r.ink;
        }
        if (surface == "selected verses") {
            *background = blend(r.selection, r.versesBox);
            return r.ink;
        }
        if (surface == "selected subject") {
            *background = blend(r.selectionOnPrimary, theme.primaryColor);
            return r.onPrimaryInk;
        }
        *background = r.sheet;
        return r.sheetInk;
    }

    // The text and the surface of each pair of the sheets and the frame.
    static QColor frameTextOn(const LightTheme &theme, const QString &pair, QColor *background)
    {
        const ReadingColors &r = theme.reading;
        const ShellColors &sh = theme.shell;
        const FormColors &f = theme.form;
        const QHash<QString, std::pair<QColor, QColor>> pairs{
            {"form text", {f.ink, r.sheet}},
            {"settings title", {f.accentInk, r.sheet}},
            {"settings header", {f.onAccent, f.accent}},
            {"unchosen choice", {theme.bodyMedium.color(), f.chip}},
            {"field label", {theme.input.labelColor, r.sheet}},
            {"focused field label", {f.fieldFocus, r.sheet}},
            {"note error", {f.accentInk, blend(f.errorBox, r.sheet)}},
            {"drawer", {sh.drawerInk, sh.drawer}},
            {"toast", {sh.toastInk, blend(sh.toast, theme.backgroundColor)}},
            {"menu", {theme.titleSmall.color(), sh.menu}},
            {"go-to-verse", {r.ink, r.field}},
            {"go-to-verse hint", {blend(r.fieldHint, r.field), r.field}},
            {"about link", {r.link, r.sheet}},
            {"title bar", {theme.onPrimaryColor, theme.appBarColor}},
            {"chapter download", {r.pageAction, theme.backgroundColor}},
        };
        const auto found = pairs.constFind(pair);
        if (found == pairs.constEnd())
            qFatal("unknown pair %s", qPrintable(pair));
        *background = found->second;
        return found->first;
    }

    template<class Gadget>
    static QColor token(const Gadget &gadget, const char *name)
    {
        const QMetaObject &meta = Gadget::staticMetaObject;
        const int index = meta.indexOfProperty(name);
        if (index < 0)
            qFatal("no colour %s", name);
        return meta.property(index).readOnGadget(&gadget).template value<QColor>();
    }

private slots:
    void contrastRatioKnownPairs_data()
    {
        QTest::addColumn<QColor>("foreground");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("same colour") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80) << 1.0;
        QTest::newRow("grey 777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
        // Half-transparent black over white shows as mid grey.
        QTest::newRow("translucent") << QColor::fromRgbF(0, 0, 0, 0.5) << QColor(Qt::white) << 3.98;
    }

    void contrastRatioKnownPairs()
    {
        QFETCH(QColor, foreground);
        QFETCH(QColor, background);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(contrastRatio(foreground, background) - ratio) < 0.02,
                 qPrintable(QString::number(contrastRatio(foreground, background))));
    }

    // The reading text keeps at least 7:1 on every surface it is set on, in both themes and at every
    // screen class.
    void readingTextContrast_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("surface");
        for (const bool dark : {false, true})
            for (const double width : {500.0, 1280.0})
                for (const char *surface :
                     {"card", "verses", "section", "section title", "introduction", "introduction title",
                      "recited verse", "subject", "sheet", "selected text", "selected verses", "selected subject"})
                    QTest::addRow("%s %g %s", dark ? "dark" : "light", width, surface) << dark << width << surface;
    }

    void readingTextContrast()
    {
        QFETCH(bool, dark);
        QFETCH(double, width);
        QFETCH(QString, surface);
        const LightTheme theme = themeFor(ScreenConfig(QSizeF(width, 800)), dark);
        QColor background;
        const QColor text = textOn(theme, surface, &background);
        QCOMPARE(background.alpha(), 255);
        const double ratio = contrastRatio(text, background);
        QVERIFY2(ratio >= 7.0,
                 qPrintable(QString("%1 on %2: %3").arg(text.name(QColor::HexArgb), background.name()).arg(ratio)));
    }

    // The sheets' and the frame's text on its surface, in both themes. The light page's colours are
    // as they always were, so a pair's floor is the lowest either theme has to meet.
    void frameTextContrast_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("pair");
        QTest::addColumn<double>("minimum");
        const QList<std::pair<const char *, double>> pairs{
            {"form text", 7.0},
            {"settings title", 7.0},
            {"settings header", 7.0},
            {"focused field label", 7.0},
            {"drawer", 7.0},
            {"toast", 7.0},
            {"go-to-verse", 7.0},
            {"field label", 4.5},
            {"note error", 4.5},
            {"menu", 4.5},
            {"go-to-verse hint", 4.5},
            {"about link", 4.5},
            {"chapter download", 4.5},
            // Grey on light grey on the light sheet.
            {"unchosen choice", 3.0},
        };
        for (const bool dark : {false, true})
            for (const auto &[pair, minimum] : pairs)
                QTest::addRow("%s %s", dark ? "dark" : "light", pair) << dark << QString::fromLatin1(pair) << minimum;
        // The light page's title bar keeps the bright amber under its white title, as it always had;
        // on the night page the bar is dimmed until the title reads.
        QTest::addRow("dark title bar") << true << QStringLiteral("title bar") << 4.5;
    }

    void frameTextContrast()
    {
        QFETCH(bool, dark);
        QFETCH(QString, pair);
        QFETCH(double, minimum);
        const LightTheme theme = themeFor(ScreenConfig(QSizeF(1280, 800)), dark);
        QColor background;
        const QColor text = frameTextOn(theme, pair, &background);
        QCOMPARE(background.alpha(), 255);
        const double ratio = contrastRatio(text, background);
        QVERIFY2(ratio >= minimum,
                 qPrintable(QString("%1 on %2: %3").arg(text.name(QColor::HexArgb), background.name()).arg(ratio)));
    }

    // The colours the QML once wrote out itself: the light page keeps every one of them exactly.
    // The reader's four highlight colours in the cards' text: the text on each at 4.5:1 or more, and
    // each one seen on the section and told from the others.
    void studyHighlightsKeepTheTextReadable_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("colour");
        for (const bool dark : {false, true})
            for (int colour = 0; colour < 4; ++colour)
                QTest::addRow("%s %d", dark ? "dark" : "light", colour + 1) << dark << colour;
    }

    void studyHighlightsKeepTheTextReadable()
    {
        QFETCH(bool, dark);
        QFETCH(int, colour);
        const ReadingColors r = themeFor(ScreenConfig(QSizeF(1280, 800)), dark).reading;
        QCOMPARE(r.studyHighlights.size(), 4);
        const QColor mark = r.studyHighlights.at(colour);
        QCOMPARE(mark.alpha(), 255);
        const double ratio = contrastRatio(r.ink, mark);
        QVERIFY2(ratio >= 4.5,
                 qPrintable(QString("%1 on %2: %3").arg(r.ink.name(QColor::HexArgb), mark.name()).arg(ratio)));
        QVERIFY2(contrastRatio(mark, r.section) >= 1.1, qPrintable(mark.name()));
        for (int other = 0; other < 4; ++other)
            if (other != colour)
                QVERIFY(r.studyHighlights.at(other) != mark);
    }

    void lightPageKeepsItsColours_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("color");
        const QColor white(Qt::white);
        const QColor maroon = QColor::fromRgba(0xFF800000);
        const QColor grey = QColor::fromRgba(0xFFECECEC);
        const QList<std::tuple<const char *, const char *, QColor>> rows{
            {"theme", "onPrimaryColor", white},
            {"theme", "iconColor", QColor(Qt::black)},
            {"theme", "backgroundColor", QColor::fromRgba(0xFFEEF2F6)},
            {"reading", "ink", QColor::fromRgba(0xDE000000)},
            {"reading", "hover", QColor::fromRgbF(0, 0, 0, 0.05)},
            {"reading", "ripple", QColor::fromRgbF(0, 0, 0, 0.12)},
            {"reading", "sheet", white},
            {"reading", "onPrimaryHover", QColor::fromRgbF(1, 1, 1, 0.12)},
            {"reading", "disabledIcon", QColor::fromRgba(0x61000000)},
            {"reading", "field", white},
            {"reading", "fieldHint", QColor::fromRgba(0x8A000000)},
            {"shell", "barHover", QColor::fromRgbF(1, 1, 1, 0.1)},
            {"shell", "barRipple", QColor::fromRgbF(1, 1, 1, 0.3)},
            {"shell", "windowButtons", QColor::fromRgbF(1, 1, 1, 0.1)},
            {"shell", "closeHover", QColor::fromRgbF(1, 0, 0, 0.2)},
            {"shell", "drawer", QColor::fromRgba(0xFF3F5060)},
            {"shell", "drawerInk", white},
            {"shell", "drawerHover", QColor::fromRgbF(1, 1, 1, 0.06)},
            {"shell", "drawerRipple", QColor::fromRgbF(1, 1, 1, 0.25)},
            {"shell", "drawerShadow", QColor::fromRgbF(0, 0, 0, 0.2)},
            {"shell", "stripGlow", QColor::fromRgbF(1, 1, 1, 0.25)},
            {"shell", "stripGlowMiddle", QColor::fromRgbF(1, 1, 1, 0.1)},
            {"shell", "stripGlowEnd", QColor::fromRgbF(1, 1, 1, 0)},
            {"shell", "menu", white},
            {"shell", "menuShadow", QColor::fromRgbF(0, 0, 0, 0.12)},
            {"shell", "toast", QColor::fromRgbF(0, 0, 0, 0.87)},
            {"shell", "toastInk", white},
            {"form", "accent", maroon},
            {"form", "onAccent", white},
            {"form", "accentInk", maroon},
            {"form", "grip", QColor::fromRgbF(1, 1, 1, 0.5)},
            {"form", "ink", QColor(Qt::black)},
            {"form", "divider", grey},
            {"form", "chip", grey},
            {"form", "chipBorder", QColor::fromRgbF(0.925, 0.925, 0.925, 0.5)},
            {"form", "track", QColor::fromRgbF(0xEC / 255.0, 0xEC / 255.0, 0xEC / 255.0, 0.5)},
            {"form", "thumb", white},
            {"form", "thumbShadow", QColor::fromRgbF(0, 0, 0, 0.25)},
            {"form", "fieldFocus", QColor::fromRgba(0xFF1C4C9E)},
            {"form", "errorBox", QColor::fromRgbF(0.5, 0, 0, 0.1)},
            {"form", "header", QColor::fromRgba(0xFFEBEBEB)},
            {"form", "primaryHover", QColor::fromRgbF(0.894, 0.580, 0.137, 0.12)},
            {"form", "primaryRipple", QColor::fromRgbF(0.894, 0.580, 0.137, 0.35)},
        };
        for (const auto &[group, name, color] : rows)
            QTest::addRow("%s.%s", group, name) << QString::fromLatin1(group) << QString::fromLatin1(name) << color;
    }

    void lightPageKeepsItsColours()
    {
        QFETCH(QString, group);
        QFETCH(QString, name);
        QFETCH(QColor, color);
        for (const double width : {500.0, 1280.0}) {
            const LightTheme theme = lightTheme(ScreenConfig(QSizeF(width, 800)));
            const QByteArray property = name.toLatin1();
            const QColor actual = group == "reading" ? token(theme.reading, property)
                : group == "shell"                   ? token(theme.shell, property)
                : group == "form"                    ? token(theme.form, property)
                                                     : token(theme, property);
            QCOMPARE(actual, color);
        }
    }

    // The night page changes the sheets and the drawer, and keeps the title bar's white.
    void darkPageRecoloursTheSheetsAndTheDrawer()
    {
        const ScreenConfig config(QSizeF(1280, 800));
        const LightTheme light = lightTheme(config);
        const LightTheme dark = darkTheme(config);
        QCOMPARE(dark.onPrimaryColor, light.onPrimaryColor);
        const QList<std::pair<QColor, QColor>> surfaces{
            {light.reading.sheet, dark.reading.sheet}, {light.shell.drawer, dark.shell.drawer},
            {light.shell.menu, dark.shell.menu},       {light.form.header, dark.form.header},
            {light.reading.field, dark.reading.field}, {light.form.chip, dark.form.chip}};
        for (const auto &[lightColor, darkColor] : surfaces)
            QVERIFY2(darkColor.lightnessF() < lightColor.lightnessF() && darkColor.lightnessF() < 0.3,
                     qPrintable(darkColor.name()));
    }

    void selectionStandsOut_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // A selection is seen on every surface a selectable text lies on.
    void selectionStandsOut()
    {
        QFETCH(bool, dark);
        const LightTheme theme = themeFor(ScreenConfig(QSizeF(1280, 800)), dark);
        const ReadingColors &r = theme.reading;
        for (const QColor &surface : {r.section, r.versesBox, r.introduction, r.card})
            QVERIFY2(contrastRatio(blend(r.selection, surface), surface) >= 1.25, qPrintable(surface.name()));
        QVERIFY(contrastRatio(blend(r.selectionOnPrimary, theme.primaryColor), theme.primaryColor) >= 1.25);
    }

    // The dark page carries the text styles in a light colour; the accent is kept.
    void darkPageTextAndAccent()
    {
        const ScreenConfig config(QSizeF(1280, 800));
        const LightTheme light = lightTheme(config);
        const LightTheme dark = darkTheme(config);
        QVERIFY(!light.dark);
        QVERIFY(dark.dark);
        QCOMPARE(dark.primaryColor, light.primaryColor);
        // The title bar is a dimmed amber: darker, and still of the accent's hue.
        QVERIFY(dark.appBarColor.lightnessF() < light.appBarColor.lightnessF());
        QVERIFY(qAbs(dark.appBarColor.hueF() - light.appBarColor.hueF()) < 0.03);
        QVERIFY(dark.backgroundColor.lightnessF() < 0.15);
        for (const TextStyle &style :
             {dark.bodyLarge, dark.bodyMedium, dark.bodySmall, dark.titleLarge, dark.headlineLarge}) {
            QVERIFY(contrastRatio(style.color(), dark.backgroundColor) >= 7.0);
            QCOMPARE(style.size() > 0, true);
        }
        // Sizes are the light theme's.
        QCOMPARE(dark.bodyLarge.size(), light.bodyLarge.size());
        QCOMPARE(dark.iconSize, light.iconSize);
    }

    void builderFollowsTheChoice()
    {
        ResponsiveBuilder builder;
        QSignalSpy changed(&builder, &ResponsiveBuilder::changed);
        QVERIFY(!builder.theme().dark);
        builder.setDark(true);
        QVERIFY(builder.theme().dark);
        QCOMPARE(changed.size(), 1);
        builder.setDark(true);
        QCOMPARE(changed.size(), 1);
        // A new window size keeps the dark page.
        builder.setWindowSize(QSizeF(500, 700));
        QVERIFY(builder.theme().dark);
        QCOMPARE(builder.theme(), darkTheme(builder.config()));
    }

    void recitedVerseTakesTheThemeHighlight()
    {
        const QList<Verse> verses{Verse({.id = 1, .order = 1, .content = QStringLiteral("ا"), .chapterNumber = 2}),
                                  Verse({.id = 2, .order = 2, .content = QStringLiteral("ب"), .chapterNumber = 2})};
        const QString light = VersesPanelWatch::paragraphFor(verses, 2, 20, {});
        QVERIFY(light.contains("background-color:#ffff00;"));
        QVERIFY(!light.contains("color:#000000"));
        const QString dark =
            VersesPanelWatch::paragraphFor(verses, 2, 20, {}, {QColor(0xE6, 0xC8, 0x4A), QColor(Qt::black)});
        QVERIFY(dark.contains("background-color:#e6c84a;color:#000000;"));
        QVERIFY(!dark.contains("#ffff00"));
    }

    void modeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::newRow("light") << "light" << int(ThemeMode::Light);
        QTest::newRow("dark") << "dark" << int(ThemeMode::Dark);
        QTest::newRow("system") << "system" << int(ThemeMode::System);
        QTest::newRow("capitals") << "Dark" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("number") << "1" << -1;
    }

    void modeText()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        const std::optional<ThemeMode> parsed = themeModeFromText(text);
        QCOMPARE(parsed ? int(*parsed) : -1, mode);
        if (parsed)
            QCOMPARE(themeModeText(*parsed), text);
    }

    void darkFor_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("system"); // -1 unknown, 0 light, 1 dark
        QTest::addColumn<bool>("dark");
        QTest::newRow("light, system dark") << int(ThemeMode::Light) << 1 << false;
        QTest::newRow("dark, system light") << int(ThemeMode::Dark) << 0 << true;
        QTest::newRow("system dark") << int(ThemeMode::System) << 1 << true;
        QTest::newRow("system light") << int(ThemeMode::System) << 0 << false;
        QTest::newRow("system unknown") << int(ThemeMode::System) << -1 << false;
    }

    void darkFor()
    {
        QFETCH(int, mode);
        QFETCH(int, system);
        QFETCH(bool, dark);
        const std::optional<bool> scheme = system < 0 ? std::nullopt : std::optional<bool>(system == 1);
        QCOMPARE(isDarkFor(ThemeMode(mode), scheme), dark);
    }

    void choiceIsStoredAndReadBack()
    {
        TestEnvironment env;
        const QString path = env.home() + "/settings.json";
        bool systemDark = true;
        const auto scheme = [&systemDark] { return std::optional<bool>(systemDark); };
        {
            auto c = containerWithSettingsAt(path);
            ThemeModeNotifier notifier(*c, scheme);
            QCOMPARE(notifier.mode(), ThemeMode::Light);
            QVERIFY(!notifier.dark());
            QSignalSpy changed(&notifier, &ThemeModeNotifier::stateChanged);
            await(notifier.setMode(ThemeMode::System));
            QVERIFY(notifier.dark());
            QCOMPARE(changed.size(), 1);
            systemDark = false;
            notifier.refreshSystem();
            QVERIFY(!notifier.dark());
            QCOMPARE(changed.size(), 2);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("app-theme_mode").toString(), "system");
        systemDark = true;
        auto c = containerWithSettingsAt(path);
        ThemeModeNotifier again(*c, scheme);
        QCOMPARE(again.mode(), ThemeMode::System);
        QVERIFY(again.dark());
    }

    void damagedChoiceIsTheLightPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("unknown word") << QByteArray(R"({"app-theme_mode":"purple"})");
        QTest::newRow("number") << QByteArray(R"({"app-theme_mode":1})");
        QTest::newRow("absent") << QByteArray(R"({})");
    }

    void damagedChoiceIsTheLightPage()
    {
        QFETCH(QByteArray, json);
        TestEnvironment env;
        const QString path = env.home() + "/settings.json";
        writeSettings(path, json);
        auto c = containerWithSettingsAt(path);
        ThemeModeNotifier notifier(*c, [] { return std::optional<bool>(true); });
        QCOMPARE(notifier.mode(), ThemeMode::Light);
        QVERIFY(!notifier.dark());
    }

    void outOfRangeSelectionIsIgnored()
    {
        TestEnvironment env;
        auto c = containerWithSettingsAt(env.home() + "/settings.json");
        ThemeModeNotifier notifier(*c, [] { return std::optional<bool>(false); });
        QSignalSpy changed(&notifier, &ThemeModeNotifier::stateChanged);
        notifier.select(4); // past the high-contrast choice
        notifier.select(-1);
        QCOMPARE(changed.size(), 0);
        notifier.select(1);
        QTRY_VERIFY(notifier.dark());
    }
};

QTEST_GUILESS_MAIN(NightThemeTest)
#include "night_theme_test.moc"
