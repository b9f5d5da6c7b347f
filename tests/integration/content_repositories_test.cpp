// Chapter, verse and range repositories on small content files built by the test, read through the
// real DatabaseService on its worker thread; the schema-version rules at open.
#include "core/services/database_tables.h"
#include "features/enterpretations/data/repositories/verse_repository_imp.h"
#include "integration/content_fixture.h"

#include <QtTest>

using namespace mirvale;
using namespace content_test;

namespace {
// Keeps the order of the input, so comparing the result with a list checks the sorting as well as
// the membership.
QList<qint64> idsOf(const QList<Range> &ranges)
{
    QList<qint64> ids;
    for (const Range &r : ranges)
        ids << r.id();
    return ids;
}

// Two languages, two chapters. Chapter 1: range 1 (zh and en), range 2 (en only), range 3 (zh);
// chapter 2: range 4 (zh and en, so two joined rows), range 5 (no commentary), range 6 (zh with
// four NULL texts), ranges 7 and 8 around verse 255.
void fillRanges(ContentFixture &f)
{
    // One transaction around all the inserts spares SQLite a separate commit for each row.
    f.exec("BEGIN");
    f.language(1, "zh");
    f.language(2, "en");
    f.chapter(1, "الفاتحة", 7);
    f.chapter(2, "البقرة", 286);
    f.range(1, 1, 1, 3);
    f.range(2, 1, 4, 5);
    f.range(3, 1, 6, 7);
    f.range(4, 2, 1, 5);
    f.range(5, 2, 6, 10);
    f.range(6, 2, 11, 20);
    f.range(7, 2, 250, 260);
    f.range(8, 2, 261, 270);
    f.commentary(1, 1, 1, "第一段", "<p>（1）译文</p>", "大意", "注释");
    f.commentary(2, 2, 1, "First", "<p>(1) translation</p>");
    f.commentary(3, 2, 2, "Second", "<p>(4) translation</p>");
    // From here on commentary ids and range ids differ: row 4 belongs to range 3 and row 5 to
    // range 4. A query that confuses the two id columns then returns a visibly wrong number.
    f.commentary(4, 1, 3, "第三段", "<p>（6）译文</p>");
    f.commentary(5, 1, 4, "第四段", "<p>（1）译文</p>");
    f.commentary(6, 2, 4, "Fourth", "<p>(1) translation</p>");
    f.commentary(7, 1, 6, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    // Verse 255's row says range 8, whatever the spans of ranges 7 and 8 say.
    f.verse(1, 2, 255, 8, "الله لا اله الا هو");
    f.verse(2, 2, 256, 7, "لا اكراه في الدين");
    f.exec("COMMIT");
}
} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for its namesake. Every test builds its own fixture, so none relies on rows left by another.
class ContentRepositoriesTest : public QObject
{
    Q_OBJECT
private slots:
    void readsChapters()
    {
        ContentFixture f;
        f.chapter(1, "الفاتحة", 7);
        f.chapter(2, "البقرة", 286);
        f.open();
        const Chapter chapter = await(f.chapters().getSingle(2));
        QCOMPARE(chapter.id(), qint64(2));
        QCOMPARE(chapter.name(), QStringLiteral("البقرة"));
        QCOMPARE(chapter.versesCount(), qint64(286));
        // The fixture stores ten times the id as the start, hence 20 for chapter 2.
        QCOMPARE(chapter.start(), qint64(20));
        QCOMPARE(chapter.type(), QStringLiteral("Meccan"));
        // Neither id has a row. A single read must report that as an error and not hand back a
        // default chapter.
        for (qint64 missing : {0, 200})
            QVERIFY(failureOf(f.chapters().getSingle(missing)).contains("exactly one row"));
    }

    void readsOneIntroduction()
    {
        ContentFixture f;
        f.chapter(1);
        f.chapter(2);
        f.introduction(1, 1, 1, "开端章简介");
        f.introduction(2, 1, 2, "黄牛章简介");
        // This gives chapter 2 a second introduction, in language 2, while chapter 1 keeps one.
        // Chapter 3 has none, so the three reads below meet one, two and zero rows.
        f.introduction(3, 2, 2, "Al-Baqarah");
        f.open();
        const ChapterIntroduction intro = await(f.chapters().getIntroduction(1));
        QCOMPARE(intro.title(), QStringLiteral("开端章简介"));
        QCOMPARE(intro.content(), QStringLiteral("<p>正文</p>"));
        QCOMPARE(intro.chapterNumber(), qint64(1));
        // Introductions in two languages: more than one row.
        QVERIFY(failureOf(f.chapters().getIntroduction(2)).contains("found 2"));
        QVERIFY(failureOf(f.chapters().getIntroduction(3)).contains("found 0"));
    }

    void nullInNotNullColumnFailsTheRead()
    {
        // A file written by a tool that declared no constraints.
        ContentFixture f(1, false);
        // None of these columns is declared NOT NULL, so SQLite accepts the bad values below and
        // the checks have to happen when a row is read.
        f.exec("CREATE TABLE suras (id INTEGER PRIMARY KEY, name TEXT, decorated_name TEXT, ayas INTEGER, type TEXT, "
               "start INTEGER, rukus INTEGER, created_at TEXT, updated_at TEXT)");
        f.exec("INSERT INTO suras VALUES (1, NULL, 'x', 7, 'Meccan', 1, 1, '2024-01-01 00:00:00', "
               "'2024-01-01 00:00:00')");
        // Only created_at is bad in this row: 'soon' is ordinary text to SQLite but cannot be
        // parsed as a time.
        f.exec("INSERT INTO suras VALUES (2, 'البقرة', 'x', 286, 'Medinan', 8, 40, 'soon', '2024-01-01 00:00:00')");
        // INTEGER is only an affinity in SQLite. Text such as 'many' that cannot be converted is
        // stored as text, so the verse count reaches the reader with the wrong type.
        f.exec("INSERT INTO suras VALUES (3, 'آل عمران', 'x', 'many', 'Medinan', 8, 40, '2024-01-01 00:00:00', "
               "'2024-01-01 00:00:00')");
        f.open();
        // Each row has one defect, so each message can be tied to its own cause. The text is kept
        // in a variable so that a failed check can print it.
        const QString nullName = failureOf(f.chapters().getSingle(1));
        QVERIFY2(nullName.contains("\"name\" is NULL"), qPrintable(nullName));
        QVERIFY(failureOf(f.chapters().getSingle(2)).contains("unparsable date-time"));
        QVERIFY(failureOf(f.chapters().getSingle(3)).contains("not an integer"));
    }

    void readsOneInstantFromEverySpelling_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("hoursLater"); // than 2024-01-02 03:04:05 UTC
        QTest::newRow("space, no offset") << "2024-01-02 03:04:05" << qint64(0);
        QTest::newRow("T and Z") << "2024-01-02T03:04:05Z" << qint64(0);
        QTest::newRow("T, fraction, +00:00") << "2024-01-02T03:04:05.000+00:00" << qint64(0);
        // A clock eight hours ahead of UTC shows 03:04:05 when it is 19:04:05 UTC on the previous
        // day, so the expected instant lies eight hours earlier.
        QTest::newRow("plus eight hours") << "2024-01-02 03:04:05+08:00" << qint64(-8);
    }
    void readsOneInstantFromEverySpelling()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, hoursLater);
        ContentFixture f;
        f.chapter(1, "الفاتحة", 7, stored);
        f.open();
        // The expected value is built in UTC, and a stored time without an offset must therefore
        // be read as UTC, not as the local time of the machine.
        const QDateTime expected = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC).addSecs(hoursLater * 3600);
        QCOMPARE(await(f.chapters().getSingle(1)).createdAt(), expected);
    }

    void readsTheVersesOfARange()
    {
        ContentFixture f;
        f.chapter(1);
        f.range(1, 1, 1, 3);
        // Inserted out of order; the verse of chapter 9 has no chapter row and drops out of the join.
        f.verse(3, 1, 3, 1, "الرحمن الرحيم");
        // This is the one verse whose displayed text differs from its clean text, which lets the
        // checks below tell content() from cleanContent().
        f.verse(1, 1, 1, 1, "بسم الله الرحمن الرحيم", "بِسْمِ اللَّهِ");
        f.verse(2, 1, 2, 1, "الحمد لله");
        f.verse(4, 9, 1, 1, "orphan");
        f.open();
        // The rows went in as 3, 1, 2, so the sequence 1, 2, 3 has to come from the query's
        // sorting and not from insertion order.
        const QList<Verse> verses = await(f.verses().get(1));
        QCOMPARE(verses.size(), 3);
        QCOMPARE(verses[0].order(), qint64(1));
        QCOMPARE(verses[0].content(), QStringLiteral("بِسْمِ اللَّهِ"));
        QCOMPARE(verses[0].cleanContent(), QStringLiteral("بسم الله الرحمن الرحيم"));
        QCOMPARE(verses[1].id(), qint64(2));
        QCOMPARE(verses[2].id(), qint64(3));
        QCOMPARE(verses[2].rangeId(), qint64(1));
        // Range 2 does not exist, and a list read answers that with an empty list, unlike the
        // single reads, which fail.
        QVERIFY(await(f.verses().get(2)).isEmpty());
    }

    void buildsPlaybackUrls_data()
    {
        QTest::addColumn<qint64>("chapter");
        QTest::addColumn<qint64>("verse");
        QTest::addColumn<QString>("url");
        // Chapter and verse are each padded with zeros to three digits and joined, so 2 and 5
        // become 002005.
        QTest::newRow("2:5") << qint64(2) << qint64(5) << "http://127.0.0.1:9/audio/64/002005.mp3";
        QTest::newRow("114:6") << qint64(114) << qint64(6) << "http://127.0.0.1:9/audio/64/114006.mp3";
        QTest::newRow("2:255") << qint64(2) << qint64(255) << "http://127.0.0.1:9/audio/64/002255.mp3";
        // Padding sets a minimum width and cuts nothing off: 1000 keeps its four digits and 1
        // becomes 001, giving 1000001.
        QTest::newRow("four digits in full") << qint64(1000) << qint64(1) << "http://127.0.0.1:9/audio/64/1000001.mp3";
    }
    void buildsPlaybackUrls()
    {
        QFETCH(qint64, chapter);
        QFETCH(qint64, verse);
        QFETCH(QString, url);
        // The variable must be set before the URL is requested, and it is removed afterwards so
        // that later tests in this process do not inherit it. No content file is needed, so a
        // container without overrides is enough.
        qputenv("MIRVALE_RECITATION_URL", "http://127.0.0.1:9/audio/64");
        Container container;
        QCOMPARE(VerseRepositoryImp(container).getPlaybackUrl(chapter, verse), url);
        qunsetenv("MIRVALE_RECITATION_URL");
    }

    void pagesThroughAChaptersChineseRanges()
    {
        ContentFixture f;
        fillRanges(f);
        f.open();
        // The arguments are the chapter, the page length and the position. With a length of 1,
        // each step of the position moves on by one range.
        const QList<Range> first = await(f.ranges().get(1, 1, 0));
        QCOMPARE(idsOf(first), QList<qint64>{1});
        // Each table's id under its own label: the range is 1, its chapter 1, its translation row 1;
        // the chapter of range 3 is 1 and its translation row 4.
        QCOMPARE(first[0].chapter().name(), QStringLiteral("الفاتحة"));
        // Range 1 also has an English row with language id 2, so the value 1 shows that the
        // Chinese row was joined.
        QCOMPARE(first[0].translation().languageId(), qint64(1));
        QCOMPARE(first[0].translation().subject(), std::optional<QString>("第一段"));
        QCOMPARE(first[0].translation().explanation(), std::optional<QString>("注释"));
        const QList<Range> second = await(f.ranges().get(1, 1, 1));
        QCOMPARE(idsOf(second), QList<qint64>{3}); // range 2 has no Chinese row
        QCOMPARE(second[0].chapter().id(), qint64(1));
        QCOMPARE(second[0].translation().id(), qint64(4));
        QCOMPARE(second[0].translation().rangeId(), qint64(3));
        // Chapter 1 has two ranges with Chinese commentary, so position 2 is just past the end and
        // gives an empty page, not an error.
        QVERIFY(await(f.ranges().get(1, 1, 2)).isEmpty());
        QCOMPARE(idsOf(await(f.ranges().get(1, 10, 0))), (QList<qint64>{1, 3}));
        // Range 4 appears once although it has two language rows. Range 6 stays in because its
        // Chinese row exists, even with NULL texts, while ranges 5, 7 and 8 have no commentary row
        // and drop out.
        QCOMPARE(idsOf(await(f.ranges().get(2, 10, 0))), (QList<qint64>{4, 6}));
    }

    void listsEveryRangeOfAChapter()
    {
        ContentFixture f;
        fillRanges(f);
        f.open();
        const QList<Range> ranges = await(f.ranges().getChapterRanges(1));
        // Range 2 is included here although it has only English commentary: this listing does not
        // depend on the language rows that get() requires.
        QCOMPARE(idsOf(ranges), (QList<qint64>{1, 2, 3}));
        QCOMPARE(ranges[1].fromVerseNumber(), qint64(4));
        QCOMPARE(ranges[1].toVerseNumber(), qint64(5));
        QVERIFY(!ranges[0].hasChapter() && !ranges[0].hasTranslation());
        // These ranges are read without their chapter and translation. Access to an unassigned
        // part throws instead of giving an empty object, so callers must ask hasTranslation() or
        // hasChapter() first.
        QVERIFY_THROWS_EXCEPTION(UnassignedFieldError, (void)ranges[0].translation());
        QVERIFY(await(f.ranges().getChapterRanges(3)).isEmpty());
    }

    void readsASingleRange()
    {
        ContentFixture f;
        fillRanges(f);
        f.open();
        const Range one = await(f.ranges().getSingle(3));
        QCOMPARE(one.chapterNumber(), qint64(1));
        QCOMPARE(one.translation().id(), qint64(4));
        QCOMPARE(one.chapter().name(), QStringLiteral("الفاتحة"));
        // Two languages: the Chinese row, as the chapter's pages read it.
        QCOMPARE(await(f.ranges().getSingle(1)).translation().subject(), std::optional<QString>("第一段"));
        // Range 4 has commentary rows 5 in Chinese and 6 in English; the read must choose row 5
        // and not fail for finding two.
        QCOMPARE(await(f.ranges().getSingle(4)).translation().id(), qint64(5));
        QVERIFY(failureOf(f.ranges().getSingle(2)).contains("found 0")); // English only
        QVERIFY(failureOf(f.ranges().getSingle(5)).contains("found 0")); // no commentary
        QVERIFY(failureOf(f.ranges().getSingle(99)).contains("found 0"));

        // A row whose texts are all NULL still counts as a translation. The read succeeds, and
        // each text comes back as an empty optional, not as an empty string.
        const RangeTranslation empty = await(f.ranges().getSingle(6)).translation();
        QVERIFY(!empty.subject() && !empty.translation() && !empty.meaning() && !empty.explanation());
        QCOMPARE(await(f.ranges().getSingle(6)).chapter().id(), qint64(2));
    }

    // The count is the number of rows get() pages through.
    void countsAChaptersChineseRanges_data()
    {
        QTest::addColumn<qint64>("chapter");
        QTest::addColumn<qint64>("count");
        // Chapter 1 has ranges 1, 2 and 3, but range 2 has no Chinese row, which leaves 2.
        QTest::newRow("two Chinese, one English only") << qint64(1) << qint64(2);
        // In chapter 2 only ranges 4 and 6 have a Chinese row. Counting joined rows of every
        // language would give 3, because range 4 has two.
        QTest::newRow("one in two languages, one without commentary") << qint64(2) << qint64(2);
        QTest::newRow("no ranges") << qint64(3) << qint64(0);
    }

    void countsAChaptersChineseRanges()
    {
        QFETCH(qint64, chapter);
        QFETCH(qint64, count);
        ContentFixture f;
        fillRanges(f);
        f.open();
        QCOMPARE(await(f.ranges().getCount(chapter)), count);
        // A page length of 100 exceeds the number of ranges in the fixture, so this one page holds
        // everything that the count must cover.
        QCOMPARE(qint64(await(f.ranges().get(chapter, 100, 0)).size()), count);
    }

    void findsTheRangeOfAVerseByItsRow()
    {
        ContentFixture f;
        fillRanges(f);
        f.open();
        // Range 7 spans verses 250 to 260 and would contain 255, yet the verse's own range_id says
        // 8. The lookup therefore has to use the verse row, not the span.
        QCOMPARE(await(f.ranges().getVerseRangeId(2, 255)), qint64(8));
        QCOMPARE(await(f.ranges().getVerseRangeId(2, 256)), qint64(7));
        QVERIFY(failureOf(f.ranges().getVerseRangeId(2, 287)).contains("found 0"));
        // Verse 255 exists in chapter 2 only, so this fails unless the lookup ignores the chapter.
        QVERIFY(failureOf(f.ranges().getVerseRangeId(1, 255)).contains("found 0"));
    }

    void adoptsANewFileWithItsData()
    {
        // user_version 0: written by another tool, some tables present with rows, others missing.
        ContentFixture f(0, false);
        // Only these two tables exist before opening, each made from the application's own
        // definition, so the rows inserted below fit its columns.
        f.exec(tables::Chapters.createStatement());
        f.exec(tables::Ranges.createStatement());
        f.chapter(1, "الفاتحة");
        f.range(1, 1, 1, 7);
        f.open();
        QCOMPARE(await(f.chapters().getSingle(1)).name(), QStringLiteral("الفاتحة"));
        QCOMPARE(idsOf(await(f.ranges().getChapterRanges(1))), QList<qint64>{1});
        QVERIFY(await(f.verses().get(1)).isEmpty()); // ayas was created, empty
        // Each known table must be present exactly once, whether it was there before or was added
        // while opening.
        for (const TableDescriptor *table : tables::kAll) {
            const SqlRows rows = await(f.database().query("SELECT count(*) AS n FROM sqlite_master WHERE name = ?",
                                                          {QString::fromLatin1(table->sqlName)}));
            QCOMPARE(rows.first().value("n").toLongLong(), qint64(1));
        }
        QCOMPARE(await(f.database().query("PRAGMA user_version")).first().begin().value().toLongLong(),
                 qint64(tables::kSchemaVersion));
    }

    void refusesAForeignSchemaVersion()
    {
        // The tables and rows are complete, so the version number alone is the reason for the
        // refusals below.
        ContentFixture f(7);
        fillRanges(f);
        f.open();
        const QString first = failureOf(f.ranges().get(1, 1, 0));
        QVERIFY2(first.contains("schema version 7"), qPrintable(first));
        // The refusal is not limited to the first read: later calls through other repositories
        // report the same version.
        QVERIFY(failureOf(f.chapters().getSingle(1)).contains("schema version 7"));
        QVERIFY(failureOf(f.ranges().getVerseRangeId(2, 255)).contains("schema version 7"));
    }

    void leavesAMissingTableMissingInACurrentFile()
    {
        // A file that already carries the current version is taken as it is. Tables are created
        // for version 0 only, so the missing one shows up as SQLite's own error when it is
        // queried.
        ContentFixture f(tables::kSchemaVersion, false);
        f.exec(tables::Chapters.createStatement());
        f.chapter(1);
        f.open();
        // Reads that need only the existing table still work; the gap affects just the queries
        // that touch ranges.
        QCOMPARE(await(f.chapters().getSingle(1)).id(), qint64(1));
        QVERIFY(failureOf(f.ranges().getChapterRanges(1)).contains("no such table: ranges"));
    }
};

// Supplies a main() with an event loop but no GUI, so the test runs without a display. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(ContentRepositoriesTest)
#include "content_repositories_test.moc"
