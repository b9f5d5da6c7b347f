// Chinese shown in traditional characters: the conversions of plain text and HTML, the search marks
// carried through them, and the script the reader gets from the system.
#include "core/utils/chinese_script.h"
#include "core/utils/search_highlight.h"
#include "features/settings/data/models/script_choice.h"

#include <QtTest>

using namespace mirvale;

// Checks Chinese text conversion, the search marks placed on converted text, and the choice of
// script from a list of system languages. Most checks come as a pair: a slot ending in _data fills
// a table, and Qt Test runs the slot of the same name once per row, fetching columns by name. The
// dictionaries are probed first in initTestCase, and a failure there keeps the remaining slots
// from running, so a missing dictionary shows up as one clear message. No state is kept between
// slots.
class ChineseDisplayTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(ChineseScript::available(ChineseDisplay::Taiwan), "OpenCC's s2tw dictionary");
        QVERIFY2(ChineseScript::available(ChineseDisplay::HongKong), "OpenCC's s2hk dictionary");
    }

    void converts_data()
    {
        QTest::addColumn<bool>("html");
        QTest::addColumn<QString>("simplified");
        QTest::addColumn<QString>("taiwan");
        QTest::addColumn<QString>("hongKong");
        // One simplified character can differ by region: 里 becomes 裡 for Taiwan but 裏 for Hong
        // Kong, and 户 becomes 戶 for Taiwan but stays 户 for Hong Kong.
        QTest::newRow("plain, regional forms")
            << false << u"这里说的话，门户"_qs << u"這裡說的話，門戶"_qs << u"這裏説的話，門户"_qs;
        // Standard characters only: 软件 is not rewritten as Taiwan's 軟體.
        QTest::newRow("no regional words") << false << u"软件和信息"_qs << u"軟件和信息"_qs << u"軟件和信息"_qs;
        // The same character needs different results here: 发 gives 髮 in 头发 but 發 in 发展, and 干
        // gives 乾 in 干净 but 幹 in 干部. Converting character by character would fail this row.
        QTest::newRow("phrase decides the character")
            << false << u"头发和发展，干净和干部"_qs << u"頭髮和發展，乾淨和幹部"_qs << u"頭髮和發展，乾淨和幹部"_qs;
        QTest::newRow("Arabic and Latin untouched") << false << u"真主说：بِسْمِ اللَّهِ (Suratul Baƙara 2:255) “万物”"_qs
                                                    << u"真主說：بِسْمِ اللَّهِ (Suratul Baƙara 2:255) “萬物”"_qs
                                                    << u"真主説：بِسْمِ اللَّهِ (Suratul Baƙara 2:255) “萬物”"_qs;
        // The link target and the title hold 这 and must survive unchanged, or the link would lead
        // elsewhere. The numeric reference &#36825; also stands for 这 and is left as written, not
        // decoded and converted.
        QTest::newRow("HTML: tags, attributes, links and entities stay")
            << true << u"<p title=\"这个\"><a href=\"https://例子.网/这\">这个</a>&nbsp;&amp;&#36825;说</p>"_qs
            << u"<p title=\"这个\"><a href=\"https://例子.网/这\">這個</a>&nbsp;&amp;&#36825;說</p>"_qs
            << u"<p title=\"这个\"><a href=\"https://例子.网/这\">這個</a>&nbsp;&amp;&#36825;説</p>"_qs;
        // Without the tag, 头发 would become 頭髮. Split by it, 发 is converted alone and gives 發, so
        // this row fixes the text between tags as the unit of conversion.
        QTest::newRow("HTML: a phrase across a tag converts by halves")
            << true << u"<b>头</b>发"_qs << u"<b>頭</b>發"_qs << u"<b>頭</b>發"_qs;
        // A phrase with a character beyond the BMP: three code units become two.
        QTest::newRow("length changes") << false << u"骨肉团𪢮之情"_qs << u"骨肉團圞之情"_qs << u"骨肉團圞之情"_qs;
    }

    void converts()
    {
        QFETCH(bool, html);
        QFETCH(QString, simplified);
        QFETCH(QString, taiwan);
        QFETCH(QString, hongKong);
        const auto convert = [&](ChineseDisplay display) {
            return html ? ChineseScript::convertHtml(simplified, display) : ChineseScript::convert(simplified, display);
        };
        QCOMPARE(convert(ChineseDisplay::Taiwan), taiwan);
        QCOMPARE(convert(ChineseDisplay::HongKong), hongKong);
        // Simplified is the stored form, so asking for it must hand back the input exactly, for
        // HTML as well as plain text.
        QCOMPARE(convert(ChineseDisplay::Simplified), simplified);
    }

    // Marks are found where the search finds the query, in the stored text, and land on the same
    // characters once shown converted, also where the conversion changes the length.
    void marksFollowTheConversion_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        const QString open = u"<span style=\"background-color:#FFD54F;\">"_qs;
        QTest::newRow("simplified query")
            << u"<p>他说这里</p>"_qs << u"这里"_qs << u"<p>他說"_qs + open + u"這裡</span></p>"_qs;
        // The stored text is simplified, so a query typed in traditional characters has to match
        // 这里 and give the same result as the row above.
        QTest::newRow("traditional query")
            << u"<p>他说这里</p>"_qs << u"這裡"_qs << u"<p>他說"_qs + open + u"這裡</span></p>"_qs;
        // In the source the first 之情 starts at unit 5, because 𪢮 takes two units. Once converted
        // it starts at 4. Marks placed with source positions would sit one character too far
        // right, for both matches.
        QTest::newRow("after a shortened phrase")
            << u"骨肉团𪢮之情，之情"_qs << u"之情"_qs
            << u"骨肉團圞"_qs + open + u"之情</span>，"_qs + open + u"之情</span>"_qs;
        // The match covers source units 2 to 4 and the shown text has only units 2 and 3 for it,
        // so both ends of the mark must be mapped, not just its start.
        QTest::newRow("on a shortened phrase")
            << u"骨肉团𪢮之情"_qs << u"团𪢮"_qs << u"骨肉"_qs + open + u"團圞</span>之情"_qs;
        QTest::newRow("Arabic beside") << u"<i>الله</i> 真主"_qs << u"真主"_qs
                                       << u"<i>الله</i> "_qs + open + u"真主</span>"_qs;
    }

    void marksFollowTheConversion()
    {
        QFETCH(QString, html);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(SearchHighlight::markHtml(html, query, ChineseDisplay::Taiwan), expected);
    }

    void offsetsCoverEverySourceUnit()
    {
        const QString text = u"a骨肉团𪢮之情b"_qs;
        const ChineseScript::Converted c = ChineseScript::convertMapped(text, ChineseDisplay::Taiwan);
        // The extra entry maps the position after the last unit, so the end of a range that
        // reaches the end of the text can be looked up like any other.
        QCOMPARE(c.offsets.size(), text.size() + 1);
        QCOMPARE(c.offsets.first(), 0);
        QCOMPARE(c.offsets.last(), c.text.size());
        // Equal neighbours are allowed and needed: the 9 source units become 8, so 10 offsets
        // share the 9 positions from 0 to 8. A decrease would turn a range inside out.
        QVERIFY(std::is_sorted(c.offsets.begin(), c.offsets.end()));
        // 之 is at unit 6 of the source and its offset is 5, where the converted text continues
        // with 之情.
        QCOMPARE(c.text.mid(c.offsets[text.indexOf(u"之"_qs)], 2), u"之情"_qs);
    }

    void systemDefault_data()
    {
        QTest::addColumn<QStringList>("languages");
        QTest::addColumn<int>("display");
        QTest::newRow("zh-TW") << QStringList{u"zh-TW"_qs} << int(ChineseDisplay::Taiwan);
        // A traditional script tag without a region falls to Taiwan.
        QTest::newRow("zh-Hant") << QStringList{u"zh-Hant"_qs, u"en"_qs} << int(ChineseDisplay::Taiwan);
        QTest::newRow("zh-Hant-TW (Qt's form)")
            << QStringList{u"zh-Hant-TW"_qs, u"zh-TW"_qs} << int(ChineseDisplay::Taiwan);
        QTest::newRow("zh-HK") << QStringList{u"zh-Hant-HK"_qs, u"zh-HK"_qs} << int(ChineseDisplay::HongKong);
        QTest::newRow("zh-MO") << QStringList{u"zh-MO"_qs} << int(ChineseDisplay::HongKong);
        QTest::newRow("LANG zh_TW.UTF-8") << QStringList{u"zh_TW.UTF-8"_qs} << int(ChineseDisplay::Taiwan);
        QTest::newRow("LANG zh_HK.UTF-8") << QStringList{u"zh_HK.UTF-8"_qs} << int(ChineseDisplay::HongKong);
        QTest::newRow("zh-CN") << QStringList{u"zh-Hans-CN"_qs, u"zh-CN"_qs} << int(ChineseDisplay::Simplified);
        QTest::newRow("zh-SG") << QStringList{u"zh-SG"_qs} << int(ChineseDisplay::Simplified);
        // The first language decides: zh-TW further down the list does not switch an English
        // system to traditional characters.
        QTest::newRow("a non-Chinese system")
            << QStringList{u"en-US"_qs, u"zh-TW"_qs} << int(ChineseDisplay::Simplified);
        // "C" names no language, so it is passed over and the next entry decides, unlike en-US
        // above.
        QTest::newRow("C locale first") << QStringList{u"C"_qs, u"zh-HK"_qs} << int(ChineseDisplay::HongKong);
        QTest::newRow("nothing") << QStringList{} << int(ChineseDisplay::Simplified);
    }

    void systemDefault()
    {
        QFETCH(QStringList, languages);
        QFETCH(int, display);
        QCOMPARE(int(displayForLanguages(languages)), display);
    }

    // What the process was started with: LANG as the system gives it to Qt.
    void systemDefaultFromTheEnvironment()
    {
        // The value serves only as a switch, and its content is not compared. The expected result
        // below is fixed, so the run that sets it must also start with a LANG for Hong Kong.
        const QByteArray lang = qgetenv("MIRVALE_EXPECTED_LANG");
        if (lang.isEmpty())
            QSKIP("run by the ctest entry with LANG set");
        QCOMPARE(int(displayForLanguages(systemLanguages())), int(ChineseDisplay::HongKong));
    }

    void storedChoices()
    {
        for (ScriptChoice choice :
             {ScriptChoice::System, ScriptChoice::Simplified, ScriptChoice::Taiwan, ScriptChoice::HongKong})
            QCOMPARE(scriptChoiceFromText(scriptChoiceText(choice)), choice);
        // Unknown text gives no choice at all instead of a silent default, which leaves the
        // fallback to the caller.
        QCOMPARE(scriptChoiceFromText(u"s2twp"_qs), std::nullopt);
        QCOMPARE(scriptChoiceLabels(),
                 (QStringList{u"跟随系统"_qs, u"简体"_qs, u"繁體（臺灣）"_qs, u"繁體（香港）"_qs}));
    }
};

QTEST_GUILESS_MAIN(ChineseDisplayTest)
#include "chinese_display_test.moc"
