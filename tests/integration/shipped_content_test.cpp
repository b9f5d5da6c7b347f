// The content database generated at build time (assets/databases/main.db), read through the real
// DatabaseService and repositories from a copy in a private documents folder.
#include "core/services/asset_bundle.h"
#include "core/services/database_tables.h"
#include "integration/content_fixture.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <sqlite3.h>

using namespace mirvale;
using namespace content_test;

namespace {
// The first verse of each of the thirty parts, as the drawer's parts list has them.
constexpr int kPartStarts[30][2] = {{1, 1},   {2, 142}, {2, 253}, {3, 93},  {4, 24},  {4, 148}, {5, 82},  {6, 111},
                                    {7, 88},  {8, 41},  {9, 93},  {11, 6},  {12, 53}, {15, 1},  {17, 1},  {18, 75},
                                    {21, 1},  {23, 1},  {25, 21}, {27, 56}, {29, 46}, {33, 31}, {36, 28}, {39, 32},
                                    {41, 47}, {46, 1},  {51, 31}, {58, 1},  {67, 1},  {78, 1}};

// Goes through plain SQLite and opens the file read-only, so the number is read as shipped, before
// DatabaseService has had a chance to set it. The answer is -1 when no row comes back, which
// cannot be mistaken for the 0 that initTestCase expects.
qint64 userVersionOf(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    const qint64 version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    // The statement has to go first: sqlite3_close refuses to close a connection that still has an
    // open statement.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}
} // namespace

// The tests share one copy of the database and one container, made once in initTestCase. They only
// query the content, so their order does not matter for it, but an index made for one search stays
// beside the copy for the searches after it.
class ShippedContentTest : public QObject
{
    Q_OBJECT

    TestEnvironment m_env;
    // Filled by initTestCase, because the copy must exist before the service opens it. Declared
    // after m_env so that it is destroyed first, while the folder it works in is still there.
    std::unique_ptr<Container> m_container;

    DatabaseService &db() { return m_container->read(databaseServiceProvider); }
    SqlRows query(const QString &sql, const QVariantList &values = {}) { return await(db().query(sql, values)); }
    // For queries of one row and one column. The query must yield a row, as first() may not be
    // called on an empty list; count and sum without grouping give one even for an empty table. A
    // NULL would come out as 0.
    qint64 scalar(const QString &sql) { return query(sql).first().begin().value().toLongLong(); }

private slots:
    // Qt Test calls this once before the other tests and skips them when it fails, so they can
    // rely on the copy and the container.
    void initTestCase()
    {
        const QString shipped = AssetBundle::path(QString::fromLatin1(DatabaseService::kShippedAsset));
        QVERIFY2(QFile::exists(shipped), qPrintable(shipped));
        // Asked of the shipped file itself, since opening the copy changes its version, as
        // holdsTheWholeText checks.
        QCOMPARE(userVersionOf(shipped), qint64(0)); // adopted as a new file by the program
        const QString folder = m_env.home() + "/docs";
        QDir().mkpath(folder);
        // QFile::copy neither creates folders nor replaces an existing file, hence the mkpath
        // before it.
        QVERIFY(QFile::copy(shipped, folder + "/main.db"));
        // The lambda takes the folder by value, as it is kept in the container and may run after
        // this method has returned.
        m_container = std::make_unique<Container>(std::vector<Override>{override(
            databaseServiceProvider, [folder](Container &c) { return std::make_shared<DatabaseService>(c, folder); })});
    }

    // Counts the rows and also compares them with the totals that the chapters state about
    // themselves, so a lost row shows even if a counter was made from the same source.
    void holdsTheWholeText()
    {
        QCOMPARE(scalar("SELECT count(*) FROM suras"), qint64(114));
        QCOMPARE(scalar("SELECT count(*) FROM ayas"), qint64(6236));
        QCOMPARE(scalar("SELECT sum(ayas) FROM suras"), qint64(6236));
        QCOMPARE(scalar("SELECT count(*) FROM ranges"), qint64(556));
        QCOMPARE(scalar("SELECT sum(rukus) FROM suras"), qint64(556));
        QCOMPARE(scalar("SELECT count(*) FROM introductions"), qint64(114));
        QCOMPARE(scalar("SELECT count(*) FROM languages WHERE iso_code = 'zh'"), qint64(1));
        QCOMPARE(scalar("SELECT count(*) FROM languages"), qint64(1));
        // Together with the next line this rules out a second commentary for a range: 556 rows
        // with 556 different range ids leave no room for a duplicate.
        QCOMPARE(scalar("SELECT count(DISTINCT range_id) FROM language_range"), qint64(556));
        QCOMPARE(scalar("SELECT count(*) FROM language_range"), qint64(556));
        // Opening set the schema version.
        QCOMPARE(scalar("PRAGMA user_version"), qint64(tables::kSchemaVersion));
    }

    // Compares the file's columns with the program's descriptors by position, so a column that has
    // moved fails just as a renamed one does. A missing table gives no rows and fails at the size
    // check, which also keeps the index below within both lists.
    void hasTheProgramsLayout()
    {
        for (const TableDescriptor *table : tables::kAll) {
            const SqlRows columns =
                query(QStringLiteral("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?) ORDER BY cid"),
                      {QString::fromLatin1(table->sqlName)});
            QCOMPARE(columns.size(), qsizetype(table->columns.size()));
            for (qsizetype i = 0; i < columns.size(); ++i) {
                const ColumnDescriptor &c = table->columns[i];
                QCOMPARE(columns[i].value("name").toString(), QString::fromLatin1(c.name));
                QCOMPARE(columns[i].value("type").toString(),
                         c.type == ColumnType::Integer ? QStringLiteral("INTEGER") : QStringLiteral("TEXT"));
                QCOMPARE(columns[i].value("notnull").toLongLong(), qint64(c.nullable ? 0 : 1));
                // SQLite gives a column's place in the primary key, counted from 1, or 0 outside
                // it. The first column must therefore be the whole key: a key over the first two
                // columns would give 1 and 2 and fail at the second.
                QCOMPARE(columns[i].value("pk").toLongLong(), qint64(i == 0 ? 1 : 0));
            }
        }
    }

    // Goes from verse to range id to range, as two separate lookups. For {2, 142} the range must
    // belong to chapter 2, begin at or before verse 142 and end at or after it.
    void everyPartStartResolvesToARange()
    {
        RangeRepository &ranges = m_container->read(rangeRepositoryProvider);
        for (const auto &[chapter, verse] : kPartStarts) {
            const qint64 id = await(ranges.getVerseRangeId(chapter, verse));
            const Range range = await(ranges.getSingle(id));
            QCOMPARE(range.chapterNumber(), qint64(chapter));
            QVERIFY2(range.fromVerseNumber() <= verse && verse <= range.toVerseNumber(),
                     qPrintable(QStringLiteral("%1:%2 in %3").arg(chapter).arg(verse).arg(range.toString())));
            // The chapter record attached to the range must be the one its chapter number names.
            QCOMPARE(range.chapter().id(), qint64(chapter));
        }
    }

    // Each query counts the rows that break a rule, so 0 is the passing answer. Empty tables would
    // give 0 as well; the totals in holdsTheWholeText exclude that. Both ends belong to a span:
    // one from 5 to 9 needs 9 - 5 + 1 = 5 verses.
    void noRangeCrossesAChapter()
    {
        // Every verse lies inside its range's span, in its range's chapter.
        QCOMPARE(scalar("SELECT count(*) FROM ayas a JOIN ranges r ON r.id = a.range_id WHERE a.sura_id != r.sura_id "
                        "OR a.\"index\" < r.index_from OR a.\"index\" > r.index_to"),
                 qint64(0));
        // The inner join above drops verses whose range does not exist, so they are looked for
        // here with a left join.
        QCOMPARE(scalar("SELECT count(*) FROM ayas a LEFT JOIN ranges r ON r.id = a.range_id WHERE r.id IS NULL"),
                 qint64(0));
        // Every range holds exactly the verses of its span, and no span ends past its chapter.
        QCOMPARE(scalar("SELECT count(*) FROM ranges r JOIN suras s ON s.id = r.sura_id WHERE r.index_from < 1 "
                        "OR r.index_to > s.ayas OR r.index_to - r.index_from + 1 != "
                        "(SELECT count(*) FROM ayas a WHERE a.range_id = r.id)"),
                 qint64(0));
        // Compared chapter by chapter, because in the sum of holdsTheWholeText one range too many
        // could hide one too few elsewhere.
        QCOMPARE(scalar("SELECT count(*) FROM suras s WHERE s.rukus != (SELECT count(*) FROM ranges r WHERE "
                        "r.sura_id = s.id)"),
                 qint64(0));
    }

    void searchTextKeepsNoMark()
    {
        // Besides the ranges of marks the class lists U+0671, alef with wasla, which is a letter
        // but must not appear in the search text either.
        static const QRegularExpression marks(
            QStringLiteral("[\\x{0610}-\\x{061A}\\x{064B}-\\x{065F}\\x{0670}\\x{06D6}-\\x{06ED}\\x{0671}]"));
        int marked = 0;
        int differs = 0;
        for (const SqlRow &row : query("SELECT text, clean_text FROM ayas")) {
            const QString clean = row.value("clean_text").toString();
            marked += clean.contains(marks) ? 1 : 0;
            differs += clean != row.value("text").toString() ? 1 : 0;
        }
        QCOMPARE(marked, 0);
        // Of the 6236 verses at most 235 may read the same in both columns. Without this check a
        // file whose displayed text had lost its marks would pass.
        QVERIFY(differs > 6000); // the displayed text does carry the marks
        const Verse first = await(m_container->read(verseRepositoryProvider).get(1)).first();
        QCOMPARE(first.cleanContent(), QStringLiteral("بسم الله الرحمن الرحيم"));
    }

    // The arguments of get are chapter, limit and offset. The expected texts are built from the
    // range's own numbers, so the test holds wherever the first range of chapter 2 ends.
    void commentaryNamesItsChapterAndVerses()
    {
        RangeRepository &ranges = m_container->read(rangeRepositoryProvider);
        const QList<Range> page = await(ranges.get(2, 1, 0));
        QCOMPARE(page.size(), 1);
        const Range &range = page.first();
        QCOMPARE(range.chapter().versesCount(), qint64(286));
        const RangeTranslation &t = range.translation();
        QVERIFY2(t.subject()->contains("第2章")
                     && t.subject()->contains(
                         QStringLiteral("第%1至%2节").arg(range.fromVerseNumber()).arg(range.toVerseNumber())),
                 qPrintable(*t.subject()));
        // The brackets belong to the search: without them verse 1 would also be found inside 10 or
        // 11.
        for (qint64 v = range.fromVerseNumber(); v <= range.toVerseNumber(); ++v)
            QVERIFY(t.translation()->contains(QStringLiteral("（%1）").arg(v)));
        QVERIFY(!t.meaning() && !t.explanation());
        QCOMPARE(await(ranges.getChapterRanges(2)).size(), 40);
        // The 40 ranges have offsets 0 to 39, so 40 is just past the end and gives an empty page
        // rather than an error.
        QCOMPARE(await(ranges.get(2, 1, 40)).size(), 0);
        QCOMPARE(await(ranges.searchResultCount("")), qint64(556));
    }

    // Every range the plain query finds is found; other spellings find more.
    void searchFindsAtLeastThePlainQuery_data()
    {
        QTest::addColumn<QString>("query");
        // True asks for strictly more ranges than the plain query finds. False asks for the same
        // ones, since every plain result must be found and the number may not be higher.
        QTest::addColumn<bool>("findsMore");
        QTest::newRow("vowelled Arabic") << "الرَّحِيمِ" << false;
        QTest::newRow("Arabic phrase, alef without hamza") << "الله لا اله الا هو" << true;
        QTest::newRow("Arabic, alef without hamza") << "الاخرة" << true;
        QTest::newRow("Arabic, ta marbuta as ha") << "رحمه" << true;
        QTest::newRow("Arabic, wasla and small alef") << "ٱلرَّحۡمَٰنِ" << true;
        QTest::newRow("one Arabic letter") << "ظ" << false;
        QTest::newRow("Chinese") << "安拉" << false;
        QTest::newRow("traditional Chinese") << "經典" << true;
        QTest::newRow("one Chinese character") << "的" << false;
        QTest::newRow("rare Chinese") << "黄牛" << false;
        QTest::newRow("Latin, matching the markup") << "P>" << false;
        QTest::newRow("Latin, matching nothing") << "Allah" << false;
        QTest::newRow("full-width digit") << "（１）" << true;
        QTest::newRow("empty") << "" << false;
    }
    void searchFindsAtLeastThePlainQuery()
    {
        QFETCH(QString, query);
        QFETCH(bool, findsMore);
        RangeRepository &ranges = m_container->read(rangeRepositoryProvider);
        const QList<qint64> plain = plainSearchIds(db(), query);
        QList<qint64> found;
        // The limit lies above the 556 ranges there are, so nothing is cut off and the size can be
        // compared with searchResultCount.
        for (const Range &r : await(ranges.search(1000, 0, query)))
            found << r.id();
        for (qint64 id : plain)
            QVERIFY2(found.contains(id), qPrintable(QString::number(id)));
        QCOMPARE(found.size() > plain.size(), findsMore);
        QVERIFY(std::is_sorted(found.begin(), found.end()));
        QCOMPARE(await(ranges.searchResultCount(query)), qint64(found.size()));
        if (!found.isEmpty()) {
            // Offsets start at 0, so with 12 results the last one is at 11. An empty result is
            // left out, as its offset would be -1.
            const QList<Range> last = await(ranges.search(1, found.size() - 1, query));
            QCOMPARE(last.size(), 1);
            QCOMPARE(last[0].id(), found.last());
        }
        // Through the index as through the scan.
        await(db().prepareSearchIndex());
        // The lists are compared whole, so the order of the ids counts too.
        QCOMPARE(await(db().searchRangeIds(query)), found);
    }

    void traditionalFindsWhatSimplifiedFinds()
    {
        RangeRepository &ranges = m_container->read(rangeRepositoryProvider);
        const qint64 simplified = await(ranges.searchResultCount("经典"));
        // Keeps the next comparison from passing as 0 against 0.
        QVERIFY(simplified > 0);
        QCOMPARE(await(ranges.searchResultCount("經典")), simplified);
        QCOMPARE(await(ranges.searchResultCount("啟示")), await(ranges.searchResultCount("启示")));
    }

    // The expected 0 also rests on the content, which must not hold these characters itself. The
    // last query is a single backslash.
    void wildcardsAreCharacters()
    {
        RangeRepository &ranges = m_container->read(rangeRepositoryProvider);
        QVERIFY(!plainSearchIds(db(), "_").isEmpty()); // the plain query takes it for any character
        for (const char *query : {"_", "%", "_%_", "\\"})
            QCOMPARE(await(ranges.searchResultCount(query)), qint64(0));
    }

    void introducesEveryChapterInPlainChinese()
    {
        ChapterRepository &chapters = m_container->read(chapterRepositoryProvider);
        for (qint64 n : {1, 2, 9, 114}) {
            const Chapter chapter = await(chapters.getSingle(n));
            const ChapterIntroduction intro = await(chapters.getIntroduction(n));
            QVERIFY(!intro.content().contains('<'));
            // The figures come from the chapter record, so text and table must agree: chapter 2,
            // with its 286 verses, has to say 共286节.
            QVERIFY(intro.content().contains(QStringLiteral("共%1节").arg(chapter.versesCount())));
            QVERIFY(intro.content().contains(QStringLiteral("%1个段落").arg(chapter.rukus())));
            QVERIFY(intro.content().contains(chapter.type() == "Meccan" ? QStringLiteral("麦加章")
                                                                        : QStringLiteral("麦地那章")));
            QVERIFY(intro.content().contains(chapter.name()));
        }
        // The check above takes any type other than Meccan for Medinan, so one chapter's type is
        // pinned by its exact name.
        QCOMPARE(await(chapters.getSingle(9)).type(), QStringLiteral("Medinan"));
        QCOMPARE(await(chapters.getSingle(1)).name(), QStringLiteral("الفاتحة"));
    }
};

// Needs no display, but still provides the application object whose event loop await runs on.
QTEST_GUILESS_MAIN(ShippedContentTest)
#include "shipped_content_test.moc"
