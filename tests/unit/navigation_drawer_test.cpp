/*
 * Checks the chapter and part tables behind the navigation drawer and the arithmetic that
 * positions its list. Chapter texts are compared as stored, then as an assembled row, and again
 * after QTextDocument has parsed the row's HTML, since HTML may collapse spaces that the table
 * holds. Scroll offset and reveal target are checked with plain numbers and need no view. The part
 * lookup is the one asynchronous piece: it runs against FakeSearchRangeRepository, whose call log
 * shows which verse was asked for.
 */
#include "navigation_fakes.h"

#include "features/enterpretations/presentation/components/drawer/drawer_controller.h"
#include "features/enterpretations/data/drawer_tables.h"
#include "support/coro_test.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace mirvale;

namespace {
// What the rich-text engine shows for a chapter row.
QString shownRow(int chapterNumber)
{
    // HTML parsing folds runs of ordinary spaces into one, so the four spaces of chapter 1 come
    // through only if the markup protects them. toPlainText() gives non-breaking spaces back as
    // plain ones, so either kind matches the expected text.
    QTextDocument document;
    document.setHtml(DrawerTables::chapterRowHtml(chapterNumber));
    return document.toPlainText();
}
} // namespace

class NavigationDrawerTest : public QObject
{
    Q_OBJECT

private slots:
    void chapterNames_data()
    {
        // Spacing and brackets are irregular and expected exactly so: chapter 6 opens with an
        // ASCII bracket and closes with a full-width one. Evening them out in the table breaks
        // these rows.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("arabic");
        QTest::newRow("1: four spaces") << 1 << QStringLiteral("第一章    开端章") << QStringLiteral("الفاتحة");
        QTest::newRow("2") << 2 << QStringLiteral("第二章 黄牛章") << QStringLiteral("البقرة");
        QTest::newRow("5: full-width brackets")
            << 5 << QStringLiteral("第五章   筵席（马以代）章") << QStringLiteral("المائدة");
        QTest::newRow("6: no numeral, mixed brackets")
            << 6 << QStringLiteral("牲畜(艾奈阿姆）") << QStringLiteral("الأنعام");
        QTest::newRow("12: no numeral") << 12 << QStringLiteral("《优素福章》") << QStringLiteral("يوسف");
        QTest::newRow("51: space before bracket")
            << 51 << QStringLiteral("第五十一章 吹拂的 (匝勒亚特)") << QStringLiteral("الذاريات");
        QTest::newRow("76") << 76 << QStringLiteral("第七十六章  人类(印萨尼)") << QStringLiteral("الانسان");
        QTest::newRow("99: no bracket") << 99 << QStringLiteral("第九十九章 地震") << QStringLiteral("الزلزلة");
        QTest::newRow("114") << 114 << QStringLiteral("第一百一十四章 世人(拿斯)") << QStringLiteral("الناس");
    }
    void chapterNames()
    {
        QFETCH(int, n);
        QFETCH(QString, chinese);
        QFETCH(QString, arabic);
        QCOMPARE(DrawerTables::chapterName(n).chinese, chinese);
        QCOMPARE(DrawerTables::chapterName(n).arabic, arabic);
    }

    // Every row but 6 and 12 starts with its chapter numeral; no two rows share a name.
    void everyChapterHasItsRow()
    {
        // Sets drop duplicates, so a name used twice leaves fewer than 114 entries.
        QSet<QString> chinese, arabic;
        for (int n = 1; n <= DrawerTables::kChapterCount; ++n) {
            const auto name = DrawerTables::chapterName(n);
            QVERIFY(!name.arabic.isEmpty());
            // Compares two truth values, so chapters 6 and 12 fail if they do start with the
            // numeral sign, just as the others fail if they do not.
            QCOMPARE(name.chinese.startsWith(QStringLiteral("第")), n != 6 && n != 12);
            chinese << name.chinese;
            arabic << name.arabic;
        }
        QCOMPARE(chinese.size(), 114);
        QCOMPARE(arabic.size(), 114);
        // The numbers just outside the range, 0 and 115, must both throw; for 0 the message also
        // has to name the limit, 114.
        QVERIFY(thrownMessage([] { (void)DrawerTables::chapterName(0); }).contains("114"));
        QVERIFY(!thrownMessage([] { (void)DrawerTables::chapterName(115); }).isEmpty());
    }

    // The row is one run: number, ". ", the Chinese name, " - ", the Arabic name, every space kept
    // by the rich-text engine.
    void chapterRowText_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1") << 1 << QStringLiteral("1. 第一章    开端章 - الفاتحة");
        QTest::newRow("2") << 2 << QStringLiteral("2. 第二章 黄牛章 - البقرة");
        QTest::newRow("6") << 6 << QStringLiteral("6. 牲畜(艾奈阿姆） - الأنعام");
        QTest::newRow("12") << 12 << QStringLiteral("12. 《优素福章》 - يوسف");
        QTest::newRow("60") << 60 << QStringLiteral("60. 第六十章  受考验的妇人(慕姆太哈奈) - الممتحنة");
    }
    void chapterRowText()
    {
        QFETCH(int, n);
        QFETCH(QString, shown);
        // First the parts are joined without any markup, then the HTML is rendered. If only the
        // second check fails, the fault lies in the markup and not in the table.
        QCOMPARE(DrawerTables::chapterRowPrefix(n) + DrawerTables::chapterName(n).arabic, shown);
        QCOMPARE(shownRow(n), shown);
    }

    // The Arabic name is set in "dubai"; both parts at weight 600.
    void chapterRowStyle()
    {
        QTextDocument document;
        document.setHtml(DrawerTables::chapterRowHtml(2));
        QTextBlock block = document.firstBlock();
        bool arabicInDubai = false;
        // Each fragment is a run of text in one format. The Arabic name must be a run of its own,
        // without the " - " before it; otherwise no fragment matches and the flag stays false.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QCOMPARE(fragment.charFormat().fontWeight(), 600);
            if (fragment.text() == QStringLiteral("البقرة"))
                arabicInDubai = fragment.charFormat().fontFamilies().toStringList().contains(QStringLiteral("dubai"));
        }
        QVERIFY(arabicInDubai);
    }

    void partStarts_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("verse");
        // Chapter and verse at which each part begins, at index part - 1: part 3 is table[2],
        // chapter 2 verse 253.
        const int table[30][2] = {{1, 1},   {2, 142}, {2, 253}, {3, 93},  {4, 24},  {4, 148}, {5, 82},  {6, 111},
                                  {7, 88},  {8, 41},  {9, 93},  {11, 6},  {12, 53}, {15, 1},  {17, 1},  {18, 75},
                                  {21, 1},  {23, 1},  {25, 21}, {27, 56}, {29, 46}, {33, 31}, {36, 28}, {39, 32},
                                  {41, 47}, {46, 1},  {51, 31}, {58, 1},  {67, 1},  {78, 1}};
        for (int p = 1; p <= 30; ++p)
            QTest::addRow("part %d", p) << p << table[p - 1][0] << table[p - 1][1];
    }
    void partStarts()
    {
        QFETCH(int, part);
        QFETCH(int, chapter);
        QFETCH(int, verse);
        QCOMPARE(DrawerTables::partStart(part).chapter, chapter);
        QCOMPARE(DrawerTables::partStart(part).verse, verse);
        // The key is the prefix and the bare number with no padding, such as "Juz_1" and "Juz_30".
        QCOMPARE(DrawerTables::partTitleKey(part), QStringLiteral("Juz_") + QString::number(part));
    }

    void scrollOffset_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<qreal>("maxExtent");
        QTest::addColumn<qreal>("offset");
        // The offset is 51 for each chapter plus 50, so chapter 1 gives 101 and chapter 50 gives
        // 2600.
        QTest::newRow("chapter 1") << 1 << 10000.0 << 101.0;
        QTest::newRow("chapter 2") << 2 << 10000.0 << 152.0;
        QTest::newRow("chapter 50") << 50 << 10000.0 << 2600.0;
        QTest::newRow("chapter 114, long list") << 114 << 10000.0 << 5864.0;
        // Chapter 114 would need 5864, but the list ends at 5200, so the offset is capped there.
        // In the next row a maximum of 0 keeps the list still, although chapter 3 alone gives 203.
        QTest::newRow("chapter 114, stops at the end") << 114 << 5200.0 << 5200.0;
        QTest::newRow("list shorter than the window") << 3 << 0.0 << 0.0;
    }
    void scrollOffset()
    {
        QFETCH(int, chapter);
        QFETCH(qreal, maxExtent);
        QFETCH(qreal, offset);
        QCOMPARE(DrawerTables::scrollOffset(chapter, maxExtent), offset);
        // Without a maximum the plain formula holds, with no cap.
        QCOMPARE(DrawerTables::scrollOffset(chapter), 51.0 * chapter + 50);
    }

    // The row the keyboard moves to comes into view whole, with the list moving no more than that.
    void revealTarget_data()
    {
        QTest::addColumn<qreal>("top");
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<qreal>("target");
        // Rows 51 high in a view 500 high.
        QTest::newRow("in view") << 300.0 << 100.0 << 100.0;
        // A row that starts above the view is brought to its top edge, so the target is the row's
        // own top.
        QTest::newRow("above the view") << 40.0 << 100.0 << 40.0;
        QTest::newRow("partly above") << 80.0 << 100.0 << 80.0;
        // A row that ends below the view is brought to its bottom edge: 900 + 51 - 500 = 451. The
        // partly hidden row at 580 gives 131 in the same way.
        QTest::newRow("below the view") << 900.0 << 100.0 << 451.0;
        QTest::newRow("partly below") << 580.0 << 100.0 << 131.0;
        // 549 + 51 = 600 is exactly the view's end at 100 + 500, so the list must not move.
        QTest::newRow("ends at the view's end") << 549.0 << 100.0 << 100.0;
    }
    void revealTarget()
    {
        QFETCH(qreal, top);
        QFETCH(qreal, contentY);
        QFETCH(qreal, target);
        QCOMPARE(DrawerController::revealTarget(top, 51, contentY, 500), target);
    }

    // A part is looked up by its first verse; a failed lookup yields nothing.
    void partRangeLookup()
    {
        // Knows only the first verses of parts 1 and 30. Part 2 begins at 2:142, which is not
        // there, so the fake throws and the lookup has to turn that into an empty result.
        FakeSearchRangeRepository repository;
        repository.verseRanges.insert({1, 1}, 1);
        repository.verseRanges.insert({78, 1}, 531);
        QCOMPARE(await(DrawerController::partRangeId(&repository, 1)), std::optional<qint64>(1));
        QCOMPARE(await(DrawerController::partRangeId(&repository, 30)), std::optional<qint64>(531));
        QCOMPARE(await(DrawerController::partRangeId(&repository, 2)), std::nullopt);
        // The failed lookup is logged as well, so the missing result for part 2 came from asking
        // and not from skipping the call.
        QCOMPARE(repository.calls, (QStringList{"verse 1:1", "verse 78:1", "verse 2:142"}));
        // A part that does not exist asks nothing.
        QCOMPARE(await(DrawerController::partRangeId(&repository, 31)), std::nullopt);
        QCOMPARE(repository.calls.size(), 3);
    }
};

QTEST_MAIN(NavigationDrawerTest)
#include "navigation_drawer_test.moc"
