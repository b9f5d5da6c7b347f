// The search index file in the program's cache folder: made once, taken while it matches the content,
// made again when it is unreadable or was made for other content; the content file never changes.
#include "core/services/content_search.h"
#include "core/services/search_index.h"
#include "core/services/sqlite_connection.h"
#include "core/utils/search_text.h"
#include "integration/content_fixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

using namespace mirvale;
using namespace content_test;

namespace {
void fill(ContentFixture &f)
{
    f.exec("BEGIN");
    f.language(1, "zh");
    f.chapter(1, "الفاتحة");
    f.range(1, 1, 1, 1);
    f.range(2, 1, 2, 2);
    f.verse(1, 1, 1, 1, "بسم الله الرحمن الرحيم");
    f.verse(2, 1, 2, 2, "الحمد لله رب العالمين");
    f.commentary(1, 1, 1, "第一段", "<p>奉至仁至慈的安拉之名</p>");
    f.commentary(2, 1, 2, "第二段", "<p>一切赞颂全归真主</p>");
    f.exec("COMMIT");
}

QByteArray digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void execOn(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Whether the file at `path` holds an index that the content at `content` would take.
bool takenFor(const QString &path, const QString &content)
{
    return SearchIndex::load(path, ContentSearch::contentKey(content, 0)).has_value();
}
} // namespace

class SearchIndexTest : public QObject
{
    Q_OBJECT
private slots:
    void madeInTheCacheFolderWithTheContentFileUntouched()
    {
        ContentFixture f;
        fill(f);
        f.open();
        const QByteArray before = digest(f.path());
        QCOMPARE(await(f.ranges().searchResultCount("真主")), qint64(1));
        await(f.database().prepareSearchIndex());
        const QString index = f.database().searchIndexPath();
        QCOMPARE(QFileInfo(index).absolutePath(), QFileInfo(f.cacheFolder()).absoluteFilePath());
        QVERIFY(takenFor(index, f.path()));
        // Nothing of it beside the content file.
        QCOMPARE(QFileInfo(f.path()).dir().entryList(QDir::Files | QDir::Hidden), QStringList{"main.db"});
        QCOMPARE(await(f.ranges().searchResultCount("真主")), qint64(1));
        QCOMPARE(digest(f.path()), before);
        // No table of the index went into the content file.
        SqliteConnection content;
        content.openExisting(f.path(), SqliteConnection::Access::ReadOnly);
        const SqlRows tables = content.query(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN ('documents', 'grams', 'meta')");
        QVERIFY(tables.isEmpty());
    }

    // The first search is answered by reading every text; the index it sets off is made beside the
    // database's own thread, which meanwhile goes on answering, and is taken once it is there.
    void firstSearchSetsOffTheIndexWithoutWaitingForIt()
    {
        ContentFixture f;
        fill(f);
        f.open();
        const QString index = f.database().searchIndexPath();
        QVERIFY(!QFileInfo::exists(index));
        QCOMPARE(await(f.ranges().searchResultCount("真主")), qint64(1));
        QCOMPARE(await(f.ranges().searchResultCount("安拉")), qint64(1)); // answered while it is made
        QTRY_VERIFY(takenFor(index, f.path()));
        QCOMPARE(await(f.ranges().searchResultCount("真主")), qint64(1));
    }

    // Closed while the index is being made: the database waits for it and goes without a fault.
    void closingWhileTheIndexIsMade()
    {
        auto f = std::make_unique<ContentFixture>();
        fill(*f);
        f->open();
        QCOMPARE(await(f->ranges().searchResultCount("真主")), qint64(1));
        f.reset();
    }

    // The answer is on its way when the database is closed: whoever asked learns that it failed and
    // goes no further (the next step would read from the closed database).
    void answerAfterClosingEndsTheRequest()
    {
        auto f = std::make_unique<ContentFixture>();
        fill(*f);
        f->open();
        RangeRepository &ranges = f->ranges();
        bool failed = false;
        bool ended = false;
        auto request = [&]() -> QCoro::Task<> {
            try {
                co_await ranges.search(10, 0, QStringLiteral("真主"));
            } catch (const std::exception &) {
                failed = true;
            }
            ended = true;
        };
        QCoro::Task<> running = request();
        QThread::msleep(300); // the worker answers; the answer waits for this thread's event loop
        f.reset();
        QTRY_VERIFY(ended);
        QVERIFY(failed);
    }

    void unusableFileIsMadeAgain_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("otherContent");
        QTest::newRow("not a database") << QByteArray("not an index at all, just some bytes") << false;
        QTest::newRow("empty file") << QByteArray() << false;
        QTest::newRow("made for other content") << QByteArray() << true;
    }
    void unusableFileIsMadeAgain()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, otherContent);
        ContentFixture f;
        fill(f);
        f.open();
        const QString index = f.database().searchIndexPath();
        QVERIFY(QDir().mkpath(f.cacheFolder()));
        if (otherContent) {
            // An index whose documents say the opposite of the content: taken, it would find 2.
            SearchIndex::build({{1, QString()}, {2, SearchText::normalize(u"真主"_qs)}})
                .save(index, QStringLiteral("0/1/1"));
            QVERIFY(SearchIndex::load(index, QStringLiteral("0/1/1")));
            execOn(f.path(),
                   "UPDATE language_range SET ayas_translation = '<p>真主</p>' WHERE id = 1;"
                   "UPDATE language_range SET ayas_translation = '<p>赞颂</p>' WHERE id = 2");
        } else {
            QFile file(index);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        await(f.database().prepareSearchIndex());
        QVERIFY(takenFor(index, f.path()));
        QCOMPARE(await(f.ranges().search(1, 0, "真主")).value(0).id(), qint64(otherContent ? 1 : 2));
        QCOMPARE(await(f.ranges().searchResultCount("真主")), qint64(1));
    }

    // The program stops partway through making the index (here: killed by the file-size limit as
    // the index file reaches `limit` bytes): what it left is not taken, the next start makes the
    // index again and leaves nothing else behind.
    void stoppedWhileMakingItIsMadeAgain_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("before the first page ended") << qint64(100);
        QTest::newRow("after the first page") << qint64(4096);
        QTest::newRow("after two pages") << qint64(8192);
    }
    void stoppedWhileMakingItIsMadeAgain()
    {
        QFETCH(qint64, limit);
        ContentFixture f;
        fill(f);
        // Forked before the service's threads start: the child builds as the service's builder does.
        const QString index = QDir(f.cacheFolder()).filePath(QStringLiteral("search-index.db"));
        QVERIFY(QDir().mkpath(f.cacheFolder()));
        const pid_t child = fork();
        if (child == 0) {
            const rlimit fileSize{rlim_t(limit), rlim_t(limit)};
            const rlimit core{0, 0};
            setrlimit(RLIMIT_FSIZE, &fileSize);
            setrlimit(RLIMIT_CORE, &core);
            SqliteConnection content;
            content.openExisting(f.path(), SqliteConnection::Access::ReadOnly);
            (void)ContentSearch::loadOrBuild(content, f.path(), 0, index);
            _exit(0);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ, "the build was not stopped partway");
        QVERIFY(!takenFor(index, f.path()));
        f.open();
        QCOMPARE(f.database().searchIndexPath(), index);
        await(f.database().prepareSearchIndex());
        QVERIFY(takenFor(index, f.path()));
        QCOMPARE(await(f.ranges().searchResultCount("真主")), qint64(1));
        QCOMPARE(await(f.ranges().search(1, 0, "安拉")).value(0).id(), qint64(1));
        QCOMPARE(QDir(f.cacheFolder()).entryList(QDir::Files), QStringList{QFileInfo(index).fileName()});
    }

    void changedContentMakesItAgain()
    {
        ContentFixture f;
        fill(f);
        f.open();
        await(f.database().prepareSearchIndex());
        const QString index = f.database().searchIndexPath();
        QVERIFY(takenFor(index, f.path()));
        // An update brings other content under the same name.
        execOn(f.path(), "UPDATE ayas SET clean_text = 'قل هو الله احد' WHERE id = 2");
        QVERIFY(!takenFor(index, f.path()));
        f.open(); // a new start
        await(f.database().prepareSearchIndex());
        QVERIFY(takenFor(index, f.path()));
        QCOMPARE(await(f.ranges().searchResultCount("أحد")), qint64(1));
    }
};

QTEST_GUILESS_MAIN(SearchIndexTest)
#include "search_index_test.moc"
