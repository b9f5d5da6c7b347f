/*
 * Checks how text is shortened to a limit counted in UTF-16 units, both by dropping the tail and
 * by taking the excess out just before the cursor. Each `_data` function supplies the rows that Qt
 * Test feeds, one at a time, to the test slot of the same name, so column names and types must
 * match the QFETCH calls. Rows with `kPair` check that a surrogate pair is never split.
 */
#include "core/utils/text_limit.h"
#include "features/enterpretations/presentation/components/note/note_cut.h"

#include <QtTest>

using namespace mirvale;

namespace {
// U+1F600, two UTF-16 units.
const QString kPair = QString::fromUcs4(U"\U0001F600");
} // namespace

class TextLimitTest : public QObject
{
    Q_OBJECT

private slots:
    void capped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shorter") << "光明" << 5 << "光明";
        QTest::newRow("exactly the limit") << "abcde" << 5 << "abcde";
        QTest::newRow("longer") << "abcdef" << 5 << "abcde";
        // Six units with the limit between the pair's halves: the whole pair goes, leaving four
        // units, not five.
        QTest::newRow("pair across the limit") << ("abcd" + kPair) << 5 << "abcd";
        QTest::newRow("pair inside the limit") << ("abc" + kPair + "x") << 5 << ("abc" + kPair);
    }
    void capped()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, expected);
        QCOMPARE(TextLimit::capped(text, max), expected);
    }

    // What is left after the cut: the text that stood before the last insertion stays.
    void overflow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("left");
        QTest::newRow("fits") << "abc" << 3 << 5 << "abc";
        QTest::newRow("typed at the end") << "abcdef" << 6 << 5 << "abcde";
        // Eight units, three too many: the three before the cursor, units 3 to 5, go.
        QTest::newRow("pasted in the middle") << "ab1234cd" << 6 << 5 << "ab1cd";
        QTest::newRow("pasted at the start") << "123456abc" << 6 << 5 << "12abc";
        // Fewer units precede the cursor than must go, so the cut starts at 0 and runs past it.
        QTest::newRow("cursor before the excess") << "abcdefg" << 0 << 5 << "cdefg";
        QTest::newRow("pair at the cut") << ("ab" + kPair + "cd") << 4 << 5 << "abcd";
    }
    void overflow()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(int, max);
        QFETCH(QString, left);
        const TextLimit::Cut cut = TextLimit::overflow(text, cursor, max);
        QString after = text;
        after.remove(cut.start, cut.end - cut.start);
        QCOMPARE(after, left);
        // Not equality: dropping a whole pair can leave the text one unit under the limit.
        QVERIFY(after.size() <= max);
    }

    // The note form's cut: the text as it fits, and the cursor where the overflow was taken out.
    void noteCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("left");
        QTest::addColumn<int>("cursorAfter");
        QTest::newRow("fits: the cursor stays") << "abc" << 1 << "abc" << 1;
        QTest::newRow("typed at the end") << "abcdef" << 6 << "abcde" << 5;
        QTest::newRow("pasted in the middle") << "ab1234cd" << 6 << "ab1cd" << 3;
        // One unit too many, but both halves go, so the cursor moves from 4 to 2.
        QTest::newRow("pair at the cut") << ("ab" + kPair + "cd") << 4 << "abcd" << 2;
    }
    void noteCut()
    {
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, left);
        QFETCH(int, cursorAfter);
        // The expected values in the rows assume this limit of 5.
        const NoteCut cut = NoteCut::of(text, cursor, 5);
        QCOMPARE(cut.text(), left);
        QCOMPARE(cut.cursor(), cursorAfter);
    }
};

QTEST_GUILESS_MAIN(TextLimitTest)
#include "text_limit_test.moc"
