// Search over verses and Chinese commentary on a small content file: which ranges match, how they
// are counted and paged.
#include "core/services/search_index.h"
#include "core/services/sqlite_connection.h"
#include "core/utils/search_text.h"
#include "integration/content_fixture.h"

#include <QtTest>

using namespace mirvale;
using namespace content_test;

namespace {
// Enough ranges that the lists of what they all hold are longer than what a page reads first.
constexpr qint64 kLongRanges = 8000;
// Runs of the index that hold a document or two each, so that every list is merged from many parts.
constexpr std::size_t kTinyRunBytes = 1;
// Runs that hold a few hundred of the long lists' ranges each.
constexpr std::size_t kSmallRunBytes = std::size_t(64) << 10;

// Ranges with verses and a Chinese row: 1, 2, 3, 4, 7, 8. Range 5 has verses but only an English
// row; range 6 has a Chinese row but no verses.
void fillSearchContent(ContentFixture &f)
{
    f.exec("BEGIN");
    f.language(1, "zh");
    f.language(2, "en");
    f.chapter(1, "الفاتحة");
    f.chapter(2, "النور");
    // Ranges 1 and 2 go to chapter 1 and the rest to chapter 2. Each range spans the single verse
    // number equal to its id, which need not match the verses below: they belong to a range
    // through their range id alone.
    for (qint64 id = 1; id <= 8; ++id)
        f.range(id, id <= 2 ? 1 : 2, id, id);

    f.verse(1, 1, 1, 1, "بسم الله الرحمن الرحيم", "بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ");
    f.verse(2, 1, 2, 1, "الحمد لله رب العالمين");
    f.verse(3, 1, 3, 1, "الرحمن الرحيم");
    f.verse(4, 1, 4, 2, "مالك يوم الدين");
    f.verse(5, 2, 1, 3, "الله نور السماوات والارض");
    f.verse(6, 2, 2, 3, "نور على نور");
    f.verse(7, 2, 3, 3, "يهدي الله لنوره من يشاء");
    // The Latin text is in the displayed column only, so a hit on it would show that the search
    // reads the wrong column.
    f.verse(8, 2, 4, 4, "مرقوم", "XYZ only in the displayed text");
    f.verse(9, 2, 5, 5, "كتاب");
    f.verse(10, 2, 8, 7, "ختم");
    f.verse(11, 2, 9, 8, "والعصر");
    f.verse(12, 2, 10, 8, "المؤمنون يؤمنون بالآخرة");

    // The word abc is bait for the query a_c: if the underscore acted as a wildcard, range 1 would
    // be found.
    f.commentary(1, 1, 1, "第一段", "<p>（1）奉至仁至慈的安拉之名</p>", std::nullopt, "Moses abc");
    f.commentary(2, 2, 1, "First", "<p>(1) In the name</p>", std::nullopt, "zh-less");
    f.commentary(3, 1, 2, "第二段", "<p>（4）报应日的主</p>", "École");
    f.commentary(4, 1, 3, "第三段", "<p>（1）光明，经典的启示</p>", std::nullopt, "نور فوق نور");
    f.commentary(5, 1, 4, "SUBJECTONLY", "<p>（4）记录</p>");
    f.commentary(6, 2, 5, "Fifth", "<p>(5) English only</p>");
    f.commentary(7, 1, 6, "第六段", "<p>唯一的安拉</p>");
    // With all commentary texts NULL, range 7 can match only through its verse. It must still
    // appear for the empty query.
    f.commentary(8, 1, 7, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // The doubled backslash is C++ escaping, and the stored text has one. This is the only
    // searched text with a percent sign or an underscore, so queries for those characters must
    // give range 8 alone.
    f.commentary(9, 1, 8, "第八段", "<p>ac 50%_x\\y</p>", "MEANINGWORD");
    f.exec("COMMIT");
}
} // namespace

class ContentSearchTest : public QObject
{
    Q_OBJECT
private slots:
    void findsCountsAndPages_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<qint64>>("ids");
        const QList<qint64> everyRange{1, 2, 3, 4, 7, 8};
        QTest::newRow("vowelled Arabic finds unvowelled text") << "الرَّحْمَٰنِ" << QList<qint64>{1};
        QTest::newRow("three verses and the explanation count once") << "نور" << QList<qint64>{3};
        QTest::newRow("empty") << "" << everyRange;
        QTest::newRow("percent is itself") << "%" << QList<qint64>{8};
        QTest::newRow("underscore is itself") << "_" << QList<qint64>{8};
        QTest::newRow("underscore is no wildcard") << "a_c" << QList<qint64>{};
        QTest::newRow("wildcards and backslash as typed") << "50%_x\\y" << QList<qint64>{8};
        QTest::newRow("Latin, lower case") << "moses" << QList<qint64>{1};
        QTest::newRow("Latin, upper case") << "MOSES" << QList<qint64>{1};
        QTest::newRow("non-ASCII letters without case") << "école" << QList<qint64>{2};
        QTest::newRow("non-ASCII, same case") << "École" << QList<qint64>{2};
        QTest::newRow("Chinese") << "安拉" << QList<qint64>{1};
        QTest::newRow("Chinese, other words") << "真主" << QList<qint64>{};
        QTest::newRow("traditional Chinese") << "經典的啟示" << QList<qint64>{3};
        QTest::newRow("one Chinese character") << "啟" << QList<qint64>{3};
        QTest::newRow("full-width and ASCII brackets") << "(1)" << QList<qint64>{1, 3};
        QTest::newRow("full-width digit") << "１" << QList<qint64>{1, 3};
        QTest::newRow("Arabic-Indic digit") << "٤" << QList<qint64>{2, 4};
        QTest::newRow("alef wasla") << "ٱلله" << QList<qint64>{1, 3};
        QTest::newRow("alef with hamza") << "إلله" << QList<qint64>{1, 3};
        QTest::newRow("tatweel") << "الـله" << QList<qint64>{1, 3};
        QTest::newRow("small alef as written in the verse") << "الرحمٰن" << QList<qint64>{1};
        // Read as an alef it is in range 8 only, dropped it is in 1 and 8: either form is found.
        QTest::newRow("small alef read both ways") << "بٰ" << QList<qint64>{1, 8};
        QTest::newRow("hamza on a seat") << "المومنون يومنون" << QList<qint64>{8};
        QTest::newRow("madda and ta marbuta") << "بالاخره" << QList<qint64>{8};
        QTest::newRow("alef maksura as yeh") << "علي" << QList<qint64>{3};
        QTest::newRow("one Arabic letter") << "ع" << QList<qint64>{1, 3, 8};
        QTest::newRow("meaning") << "MEANINGWORD" << QList<qint64>{8};
        QTest::newRow("displayed text is not searched") << "XYZ" << QList<qint64>{};
        QTest::newRow("subject is not searched") << "SUBJECTONLY" << QList<qint64>{};
        QTest::newRow("English rows take no part") << "zh-less" << QList<qint64>{};
        QTest::newRow("verses without a Chinese row") << "كتاب" << QList<qint64>{};
        QTest::newRow("commentary without verses") << "唯一" << QList<qint64>{};
        QTest::newRow("words with a space") << "الحمد لله" << QList<qint64>{1};
        // Each three letters of it stand in range 1, but not one after another.
        QTest::newRow("every three letters, not in a row") << "الله الرحيم" << QList<qint64>{};
        QTest::newRow("quotes are plain text") << "' OR '1'='1" << QList<qint64>{};
        QTest::newRow("across ranges and chapters") << "الله" << QList<qint64>{1, 3};
    }
    void findsCountsAndPages()
    {
        QFETCH(QString, query);
        QFETCH(QList<qint64>, ids);
        ContentFixture f;
        fillSearchContent(f);
        f.open();
        RangeRepository &repo = f.ranges();
        QCOMPARE(await(repo.searchResultCount(query)), qint64(ids.size()));
        for (qsizetype k = 0; k < ids.size(); ++k) {
            const QList<Range> page = await(repo.search(1, k, query));
            QCOMPARE(page.size(), 1);
            QCOMPARE(page[0].id(), ids[k]);
            QCOMPARE(page[0].chapter().id(), page[0].chapterNumber());
            QCOMPARE(page[0].translation().rangeId(), ids[k]);
            QCOMPARE(page[0].translation().languageId(), qint64(1)); // the Chinese row, never the English one
        }
        // Offset equal to the count: an empty page.
        QVERIFY(await(repo.search(1, ids.size(), query)).isEmpty());
        QList<qint64> all;
        for (const Range &r : await(repo.search(100, 0, query)))
            all << r.id();
        QCOMPARE(all, ids);
        // Everything the plain query finds is found, wildcards apart.
        if (!query.contains(QLatin1Char('%')) && !query.contains(QLatin1Char('_'))) {
            for (qint64 id : plainSearchIds(f.database(), query))
                QVERIFY2(ids.contains(id), qPrintable(QString::number(id)));
        }
    }

    // The index and the scan that serves until it is ready give the same ranges.
    void indexAgreesWithTheScan_data() { findsCountsAndPages_data(); }
    void indexAgreesWithTheScan()
    {
        QFETCH(QString, query);
        QFETCH(QList<qint64>, ids);
        ContentFixture f;
        fillSearchContent(f);
        f.open();
        QCOMPARE(await(f.ranges().searchResultCount(query)), qint64(ids.size())); // before the index
        await(f.database().prepareSearchIndex());
        QVERIFY(QFile::exists(f.database().searchIndexPath()));
        QCOMPARE(await(f.ranges().searchResultCount(query)), qint64(ids.size()));
        SqliteConnection content;
        content.openExisting(f.path(), SqliteConnection::Access::ReadOnly);
        const QList<SearchIndex::Document> documents = SearchIndex::readDocuments(content);
        const QStringList needles = SearchText::needles(query);
        QCOMPARE(SearchIndex::scan(documents, needles), ids);
        const SearchIndex index = SearchIndex::build(documents);
        QCOMPARE(index.match(needles), ids);
        // Written in runs of a few documents each, merged at the end: the same lists.
        const SearchIndex inRuns = SearchIndex::build(documents, kTinyRunBytes);
        QCOMPARE(inRuns.match(needles), ids);
        // A page reads the lists only up to its end: every prefix, and every page through the index.
        for (qsizetype k = 0; k <= ids.size(); ++k) {
            QCOMPARE(index.match(needles, k), ids.first(k));
            QCOMPARE(inRuns.match(needles, k), ids.first(k));
        }
        for (qsizetype k = 0; k < ids.size(); ++k) {
            QList<qint64> page;
            for (const Range &r : await(f.ranges().search(2, k, query)))
                page << r.id();
            QCOMPARE(page, ids.mid(k, 2));
        }
    }

    // Pages of lists longer than a block, written at once and in many runs merged into parts: a
    // page stops reading at its end, and a match or a page far down is found all the same. Every
    // range holds "xyz", the last one also "xyzw".
    void pagesOfLongLists_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<qint64>("count");
        QTest::newRow("first page") << "xyz" << qint64(2) << qint64(0) << QList<qint64>{1, 2} << kLongRanges;
        QTest::newRow("last page") << "xyz" << qint64(2) << kLongRanges - 1 << QList<qint64>{kLongRanges}
                                   << kLongRanges;
        QTest::newRow("the one match at the end")
            << "xyzw" << qint64(1) << qint64(0) << QList<qint64>{kLongRanges} << qint64(1);
        QTest::newRow("a pair, last page")
            << "yz" << qint64(1) << kLongRanges - 1 << QList<qint64>{kLongRanges} << kLongRanges;
    }
    void pagesOfLongLists()
    {
        QFETCH(QString, query);
        QFETCH(qint64, limit);
        QFETCH(qint64, offset);
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, count);
        ContentFixture f;
        f.exec("BEGIN");
        f.language(1, "zh");
        f.chapter(1);
        const QString ranges =
            QStringLiteral("WITH RECURSIVE k(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM k WHERE k < %1) ")
                .arg(kLongRanges);
        const QString time = fixtureTime();
        f.exec(ranges + QStringLiteral("INSERT INTO ranges SELECT k, 1, k, k, '%1', '%1' FROM k").arg(time));
        f.exec(ranges
               + QStringLiteral("INSERT INTO ayas SELECT k, k, 'xyz', 'xyz', 1, k, '%1', '%1' FROM k").arg(time));
        f.exec(ranges
               + QStringLiteral(
                     "INSERT INTO language_range SELECT k, 1, k, NULL, NULL, NULL, '<p>' || k || "
                     "' 注释的一段文字，用来检验很长的列表分页读取。安拉说：你们应当敬畏。</p>', '%1', '%1' FROM k")
                     .arg(time));
        f.exec(QStringLiteral("UPDATE ayas SET clean_text = 'xyzw' WHERE id = %1").arg(kLongRanges));
        f.exec("COMMIT");
        f.open();
        await(f.database().prepareSearchIndex());
        QList<qint64> page;
        for (const Range &r : await(f.ranges().search(limit, offset, query)))
            page << r.id();
        QCOMPARE(page, ids);
        QCOMPARE(await(f.ranges().searchResultCount(query)), count);
        SqliteConnection content;
        content.openExisting(f.path(), SqliteConnection::Access::ReadOnly);
        const SearchIndex inRuns = SearchIndex::build(SearchIndex::readDocuments(content), kSmallRunBytes);
        const QStringList needles = SearchText::needles(query);
        QCOMPARE(inRuns.match(needles, offset + limit).mid(offset), ids);
        QCOMPARE(inRuns.match(needles).size(), count);
    }

    void keepsTheGroupsCommentary()
    {
        ContentFixture f;
        fillSearchContent(f);
        f.open();
        // Three verses and the explanation match, so several joined rows fall into one range. The
        // result must still carry that range's Chinese commentary and its own chapter.
        const QList<Range> page = await(f.ranges().search(1, 0, "نور"));
        QCOMPARE(page.size(), 1);
        QCOMPARE(page[0].translation().explanation(), std::optional<QString>("نور فوق نور"));
        QCOMPARE(page[0].chapter().name(), QStringLiteral("النور"));
        // The fixture starts each range at the verse number equal to its id, hence 3 here,
        // although the verses stored for this range are numbered 1 to 3.
        QCOMPARE(page[0].fromVerseNumber(), qint64(3));
    }

    void searchFailsOnAnUnreadableRow()
    {
        ContentFixture f;
        fillSearchContent(f);
        // The damage is in a column that the search does not match on, so range 3 is still found
        // and the failure comes when its record is read.
        f.exec("UPDATE ranges SET created_at = 'later' WHERE id = 3");
        f.open();
        // The unreadable record fails the whole page; it is not silently left out of the results.
        QVERIFY(failureOf(f.ranges().search(1, 0, "نور")).contains("unparsable date-time"));
        // The count reads no row record and still answers.
        QCOMPARE(await(f.ranges().searchResultCount("نور")), qint64(1));
    }
};

// A main() without a GUI is enough here, since the tasks need only an event loop.
QTEST_GUILESS_MAIN(ContentSearchTest)
#include "content_search_test.moc"
