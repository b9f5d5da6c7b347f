// The form in which the search compares texts, as a table of cases, and the marks it leaves in
// shown texts.
#include "core/utils/chinese_script.h"
#include "core/utils/search_highlight.h"
#include "core/utils/search_text.h"

#include <QtTest>

using namespace mirvale;

using Spans = QList<std::pair<qsizetype, qsizetype>>;
Q_DECLARE_METATYPE(Spans)

class SearchTextTest : public QObject
{
    Q_OBJECT
private slots:
    // When initTestCase fails, Qt Test skips the remaining tests. A missing dictionary is thus
    // reported once by name, not as a puzzling mismatch in the rows with traditional Chinese.
    void initTestCase() { QVERIFY2(ChineseScript::available(), "OpenCC's traditional-to-simplified dictionary"); }

    void normalizes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("vowels and shadda") << u"بِسْمِ اللَّهِ"_qs << u"بسم الله"_qs;
        QTest::newRow("tanween and sukun") << u"كِتَابٌ مُبِينٌ وَلْيَ"_qs << u"كتاب مبين ولي"_qs;
        // Pause signs and ornaments vanish, but the small alef inside the second word is written
        // out as a full alef.
        QTest::newRow("Quranic annotation marks") << u"لِلَّهِۚ ذَٰلِكَۖ۩۞"_qs << u"لله ذالك"_qs;
        // The small high yeh is dropped while the small alef in the same word is kept as an alef,
        // so the two small letters must not be treated alike.
        QTest::newRow("small high letters") << u"يَسۡـَٔلُونَكَ إِبۡرَٰهِـۧمَ"_qs << u"يسلونك ابراهم"_qs;
        QTest::newRow("tatweel") << u"الـــله"_qs << u"الله"_qs;
        QTest::newRow("alef with hamza above") << u"أحمد"_qs << u"احمد"_qs;
        QTest::newRow("alef with hamza below") << u"إسلام"_qs << u"اسلام"_qs;
        QTest::newRow("alef with madda") << u"آمن"_qs << u"امن"_qs;
        QTest::newRow("alef wasla") << u"ٱلرَّحِيمِ"_qs << u"الرحيم"_qs;
        // This gives the word one alef more than its everyday spelling has; needles() and spans()
        // below cover how a search bridges that gap.
        QTest::newRow("small alef is an alef") << u"ٱلرَّحۡمَٰنِ"_qs << u"الرحمان"_qs;
        QTest::newRow("ta marbuta") << u"رحمة"_qs << u"رحمه"_qs;
        QTest::newRow("alef maksura") << u"على هدى"_qs << u"علي هدي"_qs;
        QTest::newRow("hamza on waw") << u"مؤمن"_qs << u"مومن"_qs;
        QTest::newRow("hamza on yeh") << u"بئر"_qs << u"بير"_qs;
        // Only a hamza sitting on a carrier letter is folded into that letter; standing alone it
        // is a letter of its own.
        QTest::newRow("hamza alone stays") << u"سماء"_qs << u"سماء"_qs;
        QTest::newRow("Arabic-Indic digits") << u"٢٥٥"_qs << u"255"_qs;
        QTest::newRow("Eastern Arabic-Indic digits") << u"۱۲۳"_qs << u"123"_qs;
        QTest::newRow("traditional Chinese") << u"經典 真主 啟示"_qs << u"经典 真主 启示"_qs;
        QTest::newRow("simplified Chinese stays") << u"奉至仁至慈的安拉之名"_qs << u"奉至仁至慈的安拉之名"_qs;
        QTest::newRow("full-width Latin and digits") << u"ＡＢＣ１２３（１）"_qs << u"abc123(1)"_qs;
        QTest::newRow("Latin case") << u"Moses ÉCOLE"_qs << u"moses école"_qs;
        // Normalizing does not escape anything: characters with a meaning in LIKE patterns come
        // out as they went in.
        QTest::newRow("wildcards are characters") << u"%_\\"_qs << u"%_\\"_qs;
        // The literal is split because a hex escape takes in every hex digit that follows: written
        // in one piece, the b would become part of the character code.
        QTest::newRow("field separator left out") << u"a\x1f"
                                                     "b"_qs
                                                  << u"ab"_qs;
        QTest::newRow("empty") << QString() << QString();
        // Both characters take two UTF-16 units each, so handling the text unit by unit must still
        // keep the pairs together.
        QTest::newRow("outside the BMP") << u"𠀀😀"_qs << u"𠀀😀"_qs;
    }
    void normalizes()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(SearchText::normalize(text), expected);
        // Each character on its own: the parts' forms make the whole's.
        const qsizetype half = text.size() / 2;
        // Texts of fewer than two units have no half to cut off, and a cut in front of a low
        // surrogate would tear a character apart. The row outside the BMP has four units and is
        // cut at 2, between its two characters, so it is tested too.
        if (half > 0 && !text[half].isLowSurrogate())
            QCOMPARE(SearchText::normalize(text.left(half)) + SearchText::normalize(text.mid(half)), expected);
    }

    void needles_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << u"الرحمن"_qs << QStringList{u"الرحمن"_qs};
        // A small alef in the query may be a written alef or absent in the text searched, so the
        // query yields both forms, the one with the alef first.
        QTest::newRow("small alef both ways") << u"الرَّحْمَٰنِ"_qs << QStringList{u"الرحمان"_qs, u"الرحمن"_qs};
        // A query that normalizes to nothing still yields one needle, an empty string, and not an
        // empty list; callers have to expect it.
        QTest::newRow("marks only") << u"َُ"_qs << QStringList{QString()};
        QTest::newRow("traditional") << u"經典"_qs << QStringList{u"经典"_qs};
    }
    void needles()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        QCOMPARE(SearchText::needles(query), expected);
    }

    void mapsBackToTheSource()
    {
        const QString text = u"ٱلرَّحۡمَٰنِ x"_qs;
        // For each unit of the normalized text, start and end give the piece of the source it came
        // from, with end exclusive.
        const SearchText::Mapped mapped = SearchText::normalizeMapped(text);
        QCOMPARE(mapped.text, u"الرحمان x"_qs);
        QCOMPARE(mapped.start.size(), mapped.text.size());
        QCOMPARE(mapped.start.first(), qsizetype(0));
        // Index 2 is the third letter, after alef and lam. Its source piece is the bare letter,
        // without the shadda and vowel written after it.
        QCOMPARE(text.mid(mapped.start[2], mapped.end[2] - mapped.start[2]), u"ر"_qs);
        // The dropped marks make the source longer than the normalized text, so the last letter
        // points to the source's last position and not to its own index.
        QCOMPARE(mapped.start.last(), text.size() - 1);
    }

    void spans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("marked");
        // The normalized verse has an alef that the bare query lacks, and the word is found all
        // the same. The mark covers the word as shown, including the vowel sign on its last
        // letter.
        QTest::newRow("vowelled verse, bare query")
            << u"بِسۡمِ ٱللَّهِ ٱلرَّحۡمَٰنِ ٱلرَّحِيمِ"_qs << u"الرحمن"_qs << QStringList{u"ٱلرَّحۡمَٰنِ"_qs};
        QTest::newRow("other alef form") << u"ٱللَّهِ نُورُ"_qs << u"أللّه"_qs << QStringList{u"ٱللَّهِ"_qs};
        QTest::newRow("traditional query, simplified text")
            << u"这是经典的启示。"_qs << u"經典"_qs << QStringList{u"经典"_qs};
        QTest::newRow("every occurrence") << u"نور على نور"_qs << u"نور"_qs << QStringList{u"نور"_qs, u"نور"_qs};
        QTest::newRow("Latin without case")
            << u"Moses and MOSES"_qs << u"moses"_qs << QStringList{u"Moses"_qs, u"MOSES"_qs};
        QTest::newRow("no match") << u"光明"_qs << u"真主"_qs << QStringList{};
        // An empty needle would match at every position, so an empty query has to be caught before
        // searching.
        QTest::newRow("empty query marks nothing") << u"光明"_qs << QString() << QStringList{};
    }
    void spans()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QStringList, marked);
        QStringList found;
        // The pairs are offsets into the shown text with the end exclusive, so cutting them out
        // gives the original spelling and not the normalized one.
        for (const auto &[start, end] : SearchHighlight::spans(text, query))
            found << text.mid(start, end - start);
        QCOMPARE(found, marked);
    }

    void marksHtml_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // Built from the highlighter's own colour constant, so a change of colour does not break
        // these cases.
        const QString open =
            QStringLiteral("<span style=\"background-color:%1;\">").arg(QLatin1String(SearchHighlight::kColor));
        QTest::newRow("text between tags") << u"<div style='x'>（1）经典<br/>启示</div>"_qs << u"經典"_qs
                                           << u"<div style='x'>（1）"_qs + open + u"经典</span><br/>启示</div>"_qs;
        // The searched word occurs only in an attribute value. A mark there would break the tag,
        // so the text must come back unchanged.
        QTest::newRow("tags are not searched")
            << u"<div style='span'>a</div>"_qs << u"span"_qs << u"<div style='span'>a</div>"_qs;
        // The first occurrence is the name of a character reference and stays as it is; only the
        // loose word at the end is marked.
        QTest::newRow("references stay whole")
            << u"a&nbsp;b &amp; nbsp"_qs << u"nbsp"_qs << u"a&nbsp;b &amp; "_qs + open + u"nbsp</span>"_qs;
        // An ampersand that starts no reference neither swallows the text after it nor gets
        // escaped here.
        QTest::newRow("a bare ampersand is text") << u"R & D"_qs << u"d"_qs << u"R & "_qs + open + u"D</span>"_qs;
        QTest::newRow("empty query") << u"<p>x</p>"_qs << QString() << u"<p>x</p>"_qs;
    }
    void marksHtml()
    {
        QFETCH(QString, html);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(SearchHighlight::markHtml(html, query), expected);
    }

    void marksPlainTextEscaped()
    {
        const QString open =
            QStringLiteral("<span style=\"background-color:%1;\">").arg(QLatin1String(SearchHighlight::kColor));
        // Plain text differs from HTML input: its angle bracket and ampersand are escaped, while
        // the span put around the match must stay real markup. Escaping after marking would turn
        // that span into visible text.
        QCOMPARE(SearchHighlight::plainToHtml(u"a<b & c"_qs, u"c"_qs), u"a&lt;b &amp; "_qs + open + u"c</span>"_qs);
    }
};

QTEST_GUILESS_MAIN(SearchTextTest)
#include "search_text_test.moc"
