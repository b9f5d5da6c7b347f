/*
 * Checks the font size setting from its table of options to the notifier the screens read, and the
 * arithmetic that scrolls a settings panel. Each test that needs storage makes its own temporary
 * home, builds a container on a settings.json there, and reads the notifier from it. The value
 * travels both ways: a choice by index becomes a multiplier, is written as text, and is parsed and
 * matched again by the next container. Column tables feed the option, stored value and panel
 * cases, so a new case is usually one more row.
 */
#include "core/container/container.h"
#include "core/services/storage_service.h"
#include "features/settings/data/models/font_size_settings.h"
#include "features/settings/presentation/providers/font_size_provider.h"
#include "features/settings/presentation/screens/panel_scroll.h"
#include "support/coro_test.h"
#include "support/settings_home.h"
#include "support/test_environment.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace mirvale;

class FontSizeTest : public QObject
{
    Q_OBJECT

private slots:
    void optionsAndText_data()
    {
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("0.7") << 0.7 << 0 << "0.7";
        QTest::newRow("0.8") << 0.8 << 1 << "0.8";
        QTest::newRow("1.0") << 1.0 << 2 << "1.0";
        QTest::newRow("1.2") << 1.2 << 3 << "1.2";
        QTest::newRow("1.4") << 1.4 << 4 << "1.4";
        // 1.1 lies between the options 1.0 and 1.2, and the answer is -1 rather than the nearest
        // index. The text form still works for such a value.
        QTest::newRow("unmatched") << 1.1 << -1 << "1.1";
        // The difference from 1.4 is only 1e-10, yet it must not match, so a loose tolerance in
        // the lookup would fail here. The text also has to keep all ten decimals.
        QTest::newRow("near 1.4") << 1.4000000001 << -1 << "1.4000000001";
        // A whole number keeps one decimal, "2.0" and not "2", just as the option 1.0 is written
        // "1.0".
        QTest::newRow("whole number") << 2.0 << -1 << "2.0";
    }

    void optionsAndText()
    {
        QFETCH(double, multiplier);
        QFETCH(int, index);
        QFETCH(QString, text);
        QCOMPARE(FontSizeSettings::getIndexFromMultiplier(multiplier), index);
        QCOMPARE(FontSizeSettings::decimalText(multiplier), text);
    }

    void firstStartIsNormal()
    {
        TestEnvironment env;
        auto c = containerWithSettingsAt(env.home() + "/settings.json");
        FontSizeNotifier &fs = c->read(fontSizeProvider);
        QCOMPARE(fs.multiplier(), 1.0);
        QCOMPARE(fs.sliderPosition(), 2);
        QCOMPARE(fs.highlightedIndex(), 2);
    }

    void choiceIsStoredAndReadBack()
    {
        TestEnvironment env;
        const QString path = env.home() + "/settings.json";
        {
            // This container lives only inside the braces, so the value read through the second
            // one below has to come from the file and not from memory.
            auto c = containerWithSettingsAt(path);
            FontSizeNotifier &fs = c->read(fontSizeProvider);
            QSignalSpy changed(&fs, &FontSizeNotifier::stateChanged);
            await(fs.setFontSizeByIndex(4));
            QCOMPARE(fs.multiplier(), 1.4);
            // One choice gives one signal; a second one would make listeners update twice for the
            // same step.
            QCOMPARE(changed.size(), 1);
            // The multiplier is stored as text, in the form decimalText gives, and not as a JSON
            // number.
            QCOMPARE(c->read(storageServiceProvider).readText("font_size_multiplier"), std::optional<QString>("1.4"));
        }
        auto again = containerWithSettingsAt(path);
        QCOMPARE(again->read(fontSizeProvider).multiplier(), 1.4);
        QCOMPARE(again->read(fontSizeProvider).sliderPosition(), 4);
    }

    // Only the options' multipliers are taken from the file; anything else is the default, with one
    // warning, and nothing throws.
    void storedValues_data()
    {
        QTest::addColumn<QByteArray>("stored"); // the value as JSON text
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<bool>("warned");
        QTest::newRow("-3x") << QByteArray(R"("0.7")") << 0.7 << false;
        QTest::newRow("+3x") << QByteArray(R"("1.4")") << 1.4 << false;
        // "1.40" is accepted because the parsed value is matched, not the spelling.
        QTest::newRow("+3x, trailing zero") << QByteArray(R"("1.40")") << 1.4 << false;
        // 1e308 is still a finite double, so a check for infinity alone would let it through; it
        // fails because no option has that value.
        QTest::newRow("1e308") << QByteArray(R"("1e308")") << 1.0 << true;
        QTest::newRow("nan") << QByteArray(R"("nan")") << 1.0 << true;
        QTest::newRow("inf") << QByteArray(R"("inf")") << 1.0 << true;
        QTest::newRow("-inf") << QByteArray(R"("-inf")") << 1.0 << true;
        QTest::newRow("-1") << QByteArray(R"("-1")") << 1.0 << true;
        QTest::newRow("0") << QByteArray(R"("0")") << 1.0 << true;
        QTest::newRow("1.5") << QByteArray(R"("1.5")") << 1.0 << true;
        QTest::newRow("unmatched 1.1") << QByteArray(R"("1.1")") << 1.0 << true;
        QTest::newRow("largest qint64") << QByteArray(R"("9223372036854775807")") << 1.0 << true;
        QTest::newRow("2^53+1") << QByteArray(R"("9007199254740993")") << 1.0 << true;
        QTest::newRow("not a number") << QByteArray(R"("x")") << 1.0 << true;
        QTest::newRow("empty") << QByteArray(R"("")") << 1.0 << true;
        // The number equals an option, but the stored type must be text, so it falls back to 1.0
        // with the warning.
        QTest::newRow("a number, not a text") << QByteArray("1.4") << 1.0 << true;
        QTest::newRow("1e308 as a number") << QByteArray("1e308") << 1.0 << true;
        QTest::newRow("null") << QByteArray("null") << 1.0 << true;
    }

    void storedValues()
    {
        QFETCH(QByteArray, stored);
        QFETCH(double, multiplier);
        QFETCH(bool, warned);
        TestEnvironment env;
        // In the file the key carries the prefix "app-", while readText and the warning use the
        // name without it. The stored bytes are spliced in as they are, so a text value brings its
        // own quotes.
        writeSettings(env.home() + "/settings.json", "{\"app-font_size_multiplier\": " + stored + "}");
        auto c = containerWithSettingsAt(env.home() + "/settings.json");
        // Set before the notifier is read, so an unexpected warning fails the row. A message
        // announced with ignoreMessage is exempt, and it fails the test if it does not arrive;
        // both directions of the warned column are covered this way.
        QTest::failOnWarning(QRegularExpression(".*"));
        if (warned)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Setting font_size_multiplier holds .*the default"));
        FontSizeNotifier &fs = c->read(fontSizeProvider);
        QCOMPARE(fs.multiplier(), multiplier);
        // The index follows from the expected multiplier: 0.7 gives 0, and a rejected value gives
        // 2 through the default 1.0.
        const int index = FontSizeSettings::getIndexFromMultiplier(multiplier);
        QCOMPARE(fs.sliderPosition(), index);
        QCOMPARE(fs.highlightedIndex(), index);
        // The file is left as it was: nothing is lost by reading it.
        QFile file(env.home() + "/settings.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), "{\"app-font_size_multiplier\": " + stored + "}");
    }

    void outOfRangeIndexTakesTheDefault()
    {
        TestEnvironment env;
        auto c = containerWithSettingsAt(env.home() + "/settings.json");
        FontSizeNotifier &fs = c->read(fontSizeProvider);
        // Moving to 0.7 first makes the fallback visible: without it, 1.0 after index 7 could just
        // be the starting value.
        await(fs.setFontSizeByIndex(0));
        QCOMPARE(fs.multiplier(), 0.7);
        await(fs.setFontSizeByIndex(7));
        QCOMPARE(fs.multiplier(), 1.0);
        await(fs.setFontSizeByIndex(-1));
        QCOMPARE(fs.multiplier(), 1.0);
        // The fallback is written out as "1.0"; the key is not removed.
        QCOMPARE(c->read(storageServiceProvider).readText("font_size_multiplier"), std::optional<QString>("1.0"));
    }

    // Scrolling the sheet's content resizes its panel before it moves the content, both ways.
    void panelScroll_data()
    {
        QTest::addColumn<qreal>("fraction");
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<qreal>("delta");
        QTest::addColumn<qreal>("expectedFraction");
        QTest::addColumn<qreal>("expectedContentY");
        // 1000 high, content scrolls up to 300, the panel between 0.5 and 0.9.
        QTest::newRow("down grows the panel") << 0.75 << 0.0 << 100.0 << 0.85 << 0.0;
        // Growing from 0.75 to 0.9 uses 150 of the 250, and the remaining 100 moves the content.
        QTest::newRow("down past the largest panel scrolls") << 0.75 << 0.0 << 250.0 << 0.9 << 100.0;
        QTest::newRow("down at the largest panel scrolls") << 0.9 << 100.0 << 150.0 << 0.9 << 250.0;
        // 250 + 500 would be 750, which is cut to the scroll limit of 300.
        QTest::newRow("down stops at the content's end") << 0.9 << 250.0 << 500.0 << 0.9 << 300.0;
        QTest::newRow("up scrolls the content back first") << 0.9 << 250.0 << -100.0 << 0.9 << 150.0;
        // The first 50 brings the content to its top; the other 100 is a tenth of the height, so
        // 0.9 becomes 0.8.
        QTest::newRow("up past the top shrinks the panel") << 0.9 << 50.0 << -150.0 << 0.8 << 0.0;
        QTest::newRow("up stops at the smallest panel") << 0.6 << 0.0 << -500.0 << 0.5 << 0.0;
        QTest::newRow("nothing") << 0.7 << 20.0 << 0.0 << 0.7 << 20.0;
    }
    void panelScroll()
    {
        QFETCH(qreal, fraction);
        QFETCH(qreal, contentY);
        QFETCH(qreal, delta);
        QFETCH(qreal, expectedFraction);
        QFETCH(qreal, expectedContentY);
        const PanelScroll::Position to = PanelScroll::scrolled({fraction, contentY}, delta, 1000, 300, 0.5, 0.9);
        // QCOMPARE allows a tiny relative error for floating point, so 0.75 + 0.1 may differ from
        // 0.85 in the last bits. Against an expected 0 there is no such room, so the clamped ends
        // must be exact.
        QCOMPARE(to.fraction, expectedFraction);
        QCOMPARE(to.contentY, expectedContentY);
    }
};

QTEST_GUILESS_MAIN(FontSizeTest)
#include "font_size_test.moc"
