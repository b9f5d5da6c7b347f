// The reader switches the program to traditional characters: the page changes where it stands, the
// search page open at the time follows, and a recitation playing goes on.
#include "journey_support.h"
#include "support/mp3_fixture.h"

#include <QtTest>

namespace {
// Written the same in simplified and traditional characters, so the same word can still be looked
// for in the results after the switch.
const QString kSearchWord = QStringLiteral("石榴");

// Whether `shown` is `simplified` in traditional characters: as long, some Han characters changed,
// and nothing else (Latin, Arabic, digits, punctuation) touched.
bool isTraditionalOf(const QString &shown, const QString &simplified)
{
    // Compared by code point, so a character that takes two UTF-16 units still counts as one and
    // the positions in both strings stay in step.
    const QList<uint> a = shown.toUcs4();
    const QList<uint> b = simplified.toUcs4();
    // Equal texts are refused, two empty ones included. That lets the callers poll with this
    // function: it stays false until the switch has reached the item. It also means the text
    // handed in must hold at least one character that the switch changes.
    if (a.size() != b.size() || shown == simplified)
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Both code points must lie in 0x3400 to 0xFEFF before they may differ. 黄 (U+9EC4) against
        // 黃 (U+9EC3) passes; a digit, a Latin letter or the full-width comma (U+FF0C) falls
        // outside and has to be identical.
        const bool han = a[i] >= 0x3400 && b[i] >= 0x3400 && a[i] < 0xFF00 && b[i] < 0xFF00;
        if (!han && a[i] != b[i])
            return false;
    }
    return true;
}

double contentY(ProgramSession &program, const QString &list)
{
    return program.property(list, QStringLiteral("contentY")).toDouble();
}

// Goes through the menu to the settings sheet and clicks the row whose name ends in `choice`. It
// leaves the sheet open, so a caller that needs the page beneath presses Escape itself. A failed
// QVERIFY returns from this helper only.
void chooseScript(ProgramSession &program, int choice)
{
    QVERIFY(program.click(QStringLiteral("moreMenuButton")));
    QVERIFY(program.waitForItem(QStringLiteral("moreMenuEntry2")));
    (void)program.settledItem(QStringLiteral("moreMenuEntry2"));
    QVERIFY(program.click(QStringLiteral("moreMenuEntry2")));
    QVERIFY(program.waitForItem(QStringLiteral("settingsPanel")));
    (void)program.settledItem(QStringLiteral("settingsPanel"));
    // The row may lie below the panel's fold: the wheel brings it up.
    const QString name = QStringLiteral("chineseScript") + QString::number(choice);
    // The height comes from the nested "shown" object. A missing item or key reads as 0, which the
    // loop below treats like a row still out of sight.
    const auto shownHeight = [&] {
        return program.item(name).value(QLatin1String("shown")).toObject().value(QLatin1String("height")).toDouble();
    };
    // At most ten turns with 200 ms after each, so a row that never appears costs about two
    // seconds. A row already showing 20 pixels needs no turn at all.
    for (int turn = 0; turn < 10 && shownHeight() < 20; ++turn) {
        QVERIFY(program.wheel(QStringLiteral("settingsScrollArea"), 2));
        QTest::qWait(200);
    }
    // The loop also ends when its turns run out; this tells that case from success before the
    // click.
    QVERIFY(shownHeight() >= 20);
    QVERIFY(program.click(name));
}

// Indexed by choice - 2, so 2 gives "taiwan" and 3 gives "hongkong". These are the exact values
// expected in the settings, and their order must match the data rows of the test below.
const char *const kRegions[] = {"taiwan", "hongkong"};
} // namespace

class ScriptJourneysTest : public QObject
{
    Q_OBJECT
private slots:
    // Chosen in the settings sheet: the card, the drawer and the sheet itself change at once, the
    // page stays where it was, and the choice is there at the next start.
    void switchKeepsThePlace_data()
    {
        QTest::addColumn<int>("choice");
        QTest::newRow("taiwan") << 2;
        QTest::newRow("hong kong") << 3;
    }

    void switchKeepsThePlace()
    {
        QFETCH(int, choice);
        const QString region = QString::fromLatin1(kRegions[choice - 2]);
        Journey journey;
        {
            // The inner block ends the first program before the second starts. Both use the one
            // Journey, so the second start finds the settings the first one left.
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            // Chapter 2 is long enough to be read some way down.
            QVERIFY(openChapterTwo(program));
            const double top = contentY(program, QStringLiteral("chapterList"));
            QVERIFY(program.wheel(QStringLiteral("chapterList"), 12));
            // Both conditions are needed: the list is also at rest before the wheel takes effect,
            // and it passes the 300 pixels while still moving.
            QVERIFY(ProgramSession::waitUntil([&] {
                return !program.property(QStringLiteral("chapterList"), QStringLiteral("moving")).toBool()
                    && contentY(program, QStringLiteral("chapterList")) > top + 300;
            }));
            QTest::qWait(500);
            const double place = contentY(program, QStringLiteral("chapterList"));
            // The simplified texts are taken before the switch, as the baseline for the
            // comparisons after it.
            const QString subject =
                plainText(program.property(QStringLiteral("sectionContent"), QStringLiteral("text")));
            const QString drawerRow =
                plainText(program.property(QStringLiteral("chapterRow2"), QStringLiteral("label")));
            // Makes sure the baseline holds 黄, which changes to 黃; the second start is recognised
            // by that same word.
            QVERIFY(drawerRow.contains(QString::fromUtf8("黄牛")));

            chooseScript(program, choice);
            QVERIFY(
                program.waitUntil([&] { return journey.settings().value("app-chinese_script").toString() == region; }));
            QVERIFY(program.waitUntil([&] {
                return isTraditionalOf(
                    plainText(program.property(QStringLiteral("sectionContent"), QStringLiteral("text"))), subject);
            }));
            // Read once, without waiting: by the time the card has changed, the drawer's row must
            // have changed too.
            QVERIFY(isTraditionalOf(plainText(program.property(QStringLiteral("chapterRow2"), QStringLiteral("label"))),
                                    drawerRow));
            QVERIFY(!program.screenshot(QStringLiteral("script_settings_%1.png").arg(region)).isEmpty());
            program.key(QStringLiteral("Escape"));
            QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("settingsPanel")); }));
            // Less than one pixel of drift from the place noted before the sheet was opened.
            QVERIFY(qAbs(contentY(program, QStringLiteral("chapterList")) - place) < 1);
            QVERIFY(!program.screenshot(QStringLiteral("script_chapter_%1.png").arg(region)).isEmpty());
            closeCleanly(program);
        }
        // No script is chosen in this run, so the traditional label can only come from the stored
        // setting.
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        QVERIFY(program.waitUntil([&] {
            return plainText(program.property(QStringLiteral("chapterRow2"), QStringLiteral("label")))
                .contains(QString::fromUtf8("黃牛"));
        }));
        closeCleanly(program);
    }

    // A search page open while the script changes: its results and their marks follow, and the
    // results stay the same.
    void searchPageFollows()
    {
        Journey journey;
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        // Waits for the search page first and then for a result card, so the texts read after it
        // belong to a filled page.
        const auto search = [&](const QString &word) {
            QVERIFY(program.click(QStringLiteral("searchButton")));
            QVERIFY(program.waitForItem(QStringLiteral("searchField")));
            QVERIFY(program.click(QStringLiteral("searchField")));
            QVERIFY(program.typeInto(QStringLiteral("searchField"), word));
            program.key(QStringLiteral("Return"));
            QVERIFY(program.waitForItem(QStringLiteral("searchScreen")));
            QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("sectionContent")); }));
        };
        search(kSearchWord);
        const QString count = program.property(QStringLiteral("searchHeaderCount"), QStringLiteral("text")).toString();
        const QString html = program.property(QStringLiteral("sectionContent"), QStringLiteral("text")).toString();
        // Without a mark here, the comparison of mark counts after the switch could pass as 0
        // against 0.
        QVERIFY(html.contains(QLatin1String("background-color:#FFD54F")));

        chooseScript(program, 2);
        // Compared without markup, because isTraditionalOf needs both strings to match position by
        // position.
        QVERIFY(program.waitUntil([&] {
            return isTraditionalOf(
                plainText(program.property(QStringLiteral("sectionContent"), QStringLiteral("text"))), plainText(html));
        }));
        const QString shown = program.property(QStringLiteral("sectionContent"), QStringLiteral("text")).toString();
        // The marks on the same characters, which are now the traditional ones.
        QCOMPARE(shown.count(QLatin1String("background-color:#FFD54F")),
                 html.count(QLatin1String("background-color:#FFD54F")));
        // The end of the mark's style and the word are matched as one piece, so a mark starting a
        // character early or late fails even when the number of marks is right.
        QVERIFY(shown.contains(QStringLiteral("#FFD54F;\">") + QString::fromUtf8("石榴")));
        QVERIFY(!program.screenshot(QStringLiteral("script_search_settings_taiwan.png")).isEmpty());
        program.key(QStringLiteral("Escape"));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("settingsPanel")); }));
        QCOMPARE(program.property(QStringLiteral("searchHeaderCount"), QStringLiteral("text")).toString(), count);
        QVERIFY(!program.screenshot(QStringLiteral("script_search_taiwan.png")).isEmpty());

        closeCleanly(program);
    }

    // The recitation goes on through the switch, and the card it follows changes in place.
    void recitationGoesOn()
    {
        // A longer sound than the 0.25 to 0.4 of the recitation journeys, because the recitation
        // must outlast the way through the menu and the settings sheet.
        Journey journey(makeMp3(1.5, 440, QDir::tempPath()));
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        const QString subject = plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text")));
        QVERIFY(program.click(QStringLiteral("playButton")));
        // The switch must not begin before the recitation is under way, or the check after it
        // would prove nothing.
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("stopIcon")); }));
        chooseScript(program, 3);
        QVERIFY(program.waitUntil([&] {
            return isTraditionalOf(plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text"))),
                                   subject);
        }));
        // Checked at once, without waiting, so a recitation that the switch had stopped is not
        // given time to start again.
        QVERIFY(program.has(QStringLiteral("stopIcon")));
        QVERIFY(!program.screenshot(QStringLiteral("script_reciting_hongkong.png")).isEmpty());
        closeCleanly(program);
    }
};

QTEST_MAIN(ScriptJourneysTest)
#include "script_journeys_test.moc"
