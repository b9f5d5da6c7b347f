#include "features/study/data/text_quote_anchor.h"

#include <QtTest>

using namespace mirvale;

namespace {
QString s(const char *utf8) { return QString::fromUtf8(utf8); }
} // namespace

class TextQuoteAnchorTest : public QObject
{
    Q_OBJECT

private slots:
    // A passage marked in one text, looked for in the text as a content update left it: found where
    // the quote still stands, the right one of several by its surroundings, and nothing when the
    // quote itself was rewritten.
    void foundAgainAfterAChange_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("found"); // -1: gone
        const QString text = s("真主说：你们应当敬畏。信士们啊！你们应当敬畏，应当说正话。");
        QTest::newRow("unchanged") << text << 4 << 6 << text << 4;
        QTest::newRow("text added before it") << text << 4 << 6 << s("【注】") + text << 7;
        // "你们应当敬畏" stands twice; the second is the one marked, and stays the one found when
        // text is added before both.
        QTest::newRow("the second of two") << text << 16 << 6 << s("开头加了一句。") + text << 23;
        QTest::newRow("the first of two, the text after it rewritten")
            << text << 4 << 6 << s("真主说：你们应当敬畏。这一段后来改写了。信士们啊！你们应当敬畏") << 4;
        QTest::newRow("all around it rewritten")
            << text << 23 << 5 << s("经文的注释被全部重写，只有应当说正话这几个字保留。") << 13;
        QTest::newRow("the quote rewritten") << text << 23 << 5 << s("真主说：你们应当敬畏。要讲公道的话。") << -1;
        QTest::newRow("section emptied") << text << 0 << 3 << QString() << -1;
    }
    void foundAgainAfterAChange()
    {
        QFETCH(QString, before);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, after);
        QFETCH(int, found);
        const TextQuoteAnchor anchor = TextQuoteAnchor::of(before, start, start + length);
        QCOMPARE(anchor.quote, before.mid(start, length));
        QCOMPARE(anchor.locate(before, start), std::optional<qsizetype>(start));
        const std::optional<qsizetype> now = anchor.locate(after, start);
        QCOMPARE(now, found < 0 ? std::nullopt : std::optional<qsizetype>(found));
        if (now)
            QCOMPARE(after.mid(*now, length), anchor.quote);
    }

    // The context is at most a few dozen characters each side, clamped at the text's ends.
    void contextIsShortAndClamped()
    {
        const QString text = QString(100, QChar(u'甲')) + s("乙丙") + QString(100, QChar(u'丁'));
        const TextQuoteAnchor anchor = TextQuoteAnchor::of(text, 100, 102);
        QCOMPARE(anchor.prefix, QString(TextQuoteAnchor::kContextLength, QChar(u'甲')));
        QCOMPARE(anchor.suffix, QString(TextQuoteAnchor::kContextLength, QChar(u'丁')));
        const TextQuoteAnchor edge = TextQuoteAnchor::of(s("乙丙"), -5, 50);
        QCOMPARE(edge, (TextQuoteAnchor{s("乙丙"), QString(), QString()}));
    }
};

QTEST_MAIN(TextQuoteAnchorTest)
#include "text_quote_anchor_test.moc"
