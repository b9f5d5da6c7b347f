/*
 * Drives the start-up of DatabaseService against real files and a local HTTP backend, and checks
 * which content file ends up as main.db, which version is stored for it and what else remains in
 * the documents folder. The helpers at the top build content files, damage them and read them back
 * without going through the service. A test creates a Start, registers backend handlers, starts
 * the backend and then builds the container, because the handlers must exist before a request can
 * come. It usually puts a main.db and a stored version in place next, since initialize() acts on
 * what it finds. Building a second container on the same Start plays the next launch of the
 * program: the files stay, the services are new.
 */
#include "core/container/container.h"
#include "core/services/asset_bundle.h"
#include "core/services/context_service.h"
#include "core/services/database_service.h"
#include "core/services/dio_service.h"
#include "core/services/localization.h"
#include "core/services/storage_service.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "support/coro_test.h"
#include "support/fixture_database.h"
#include "support/http_test_server.h"
#include "support/test_environment.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace mirvale;
using namespace std::chrono_literals;

namespace {

// How a backend holds a start back.
enum class Stall { VersionCheck, Download, DripFeed };

// A file that cannot be opened gives an empty array, the same as an empty file, so a comparison
// with known bytes fails instead of crashing when the file is gone.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file, since WriteOnly truncates. The parent folder must exist already.
// QVERIFY returns from this helper alone: on a failed open the test is marked as failed, but its
// caller still runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A content file with every chapter readable and a "zh" language row that names it, so tests can
// tell files apart.
QByteArray contentFile(const QString &path, const QString &label, int userVersion = 1)
{
    {
        // The inner scope ends the fixture's life before the bytes are read, so the returned array
        // is taken from a file the fixture no longer works on.
        FixtureDatabase db(path, true, userVersion);
        db.addEveryChapter(label);
    }
    return fileBytes(path);
}

// The label of the content file at `path`, read straight from the file.
QString fileLabel(const QString &path)
{
    // Uses a connection of its own, so the result says what is on disk and not what the service
    // has open. A missing or unreadable file, or one without a "zh" row, gives a null string,
    // which makes a label comparison fail. Finalizing a null statement does nothing, so the failed
    // prepare needs no branch of its own.
    sqlite3 *db = nullptr;
    QString label;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name FROM languages WHERE iso_code = 'zh'", -1, &statement, nullptr)
                == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            label = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return label;
}

// A content file of a few megabytes: its verses' pages fill the middle of the file.
void contentFileWithLongVerses(const QString &path, const QString &label)
{
    {
        FixtureDatabase db(path);
        db.addEveryChapter(label);
        // Each of the 3000 rows holds 500 random bytes as 1000 hex characters, about 3 MB in
        // total, with ids 1001 to 4000. That is well past the 1 MB that zeroMiddle() demands.
        db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                "INSERT INTO ayas SELECT 1000 + i, 2, hex(randomblob(500)), 'x', 1, 1, '', '' FROM n");
    }
}

// Zeroes 256 KB in the middle of the file, as a failing disk or an interrupted copy leaves it.
void zeroMiddle(const QString &path)
{
    // Opens with ReadWrite because WriteOnly would truncate the file. The size stays as it was, so
    // a check of the length alone cannot notice the damage.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The zeroed stretch has to stay clear of the start of the file, where SQLite keeps its header
    // and the root of the schema. Above 1 MB the middle lies at least 512 KB in, so the file still
    // opens as a database.
    QVERIFY(file.size() > 1024 * 1024);
    // Integer division rounds the middle down to a multiple of 4096: a file of 3,500,000 bytes has
    // its middle at 1,750,000, which is block 427, so writing starts at 1,748,992. The 256 KB then
    // cover 64 whole blocks.
    QVERIFY(file.seek(file.size() / 2 / 4096 * 4096));
    QCOMPARE(file.write(QByteArray(256 * 1024, '\0')), qint64(256 * 1024));
}

// Runs one statement on an existing file.
void alter(const QString &path, const char *sql)
{
    // Throws on failure instead of using QVERIFY, because servedBytes() calls it from a function
    // that returns a value, where QVERIFY's plain return would not compile.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // sqlite3_exec runs statements separated by semicolons one after another and stops at the
    // first error, which lets a caller pass several in one string.
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        throw std::runtime_error(std::string("cannot run ") + sql);
}

// Leaves `path` as a kill in the middle of a write leaves it: some pages changed, and beside it the hot
// journal that undoes them.
void leaveHotJournal(const QString &path)
{
    // Works by copying the database and its journal while a transaction is open, then putting the
    // copies in place of the originals. The caller must have created a content file at `path`
    // first, and no other connection should hold it.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A two-page cache spills the changed pages into the file long before the commit.
    sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN", nullptr, nullptr, nullptr);
    // 200 rows with 1000 hex characters each make about 200 KB of changes, far more than two
    // cached pages can hold. They use the code 'xx', so the "zh" label that tests compare is not
    // among the inserted rows.
    for (int i = 0; i < 200; ++i)
        sqlite3_exec(db,
                     "INSERT INTO languages (id, name, iso_code, created_at, updated_at) "
                     "VALUES (abs(random()), hex(randomblob(500)), 'xx', '', '')",
                     nullptr, nullptr, nullptr);
    // QFile::copy refuses to overwrite, so copies from an earlier run have to go first.
    QFile::remove(path + ".crashed");
    QFile::remove(path + ".crashed-journal");
    // Both copies must be taken before the ROLLBACK below, which restores the original's pages and
    // ends its journal. After that, the half-written state exists in the copies alone.
    QFile::copy(path, path + ".crashed");
    QFile::copy(path + "-journal", path + ".crashed-journal");
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // QFile::rename does not replace an existing file either, so the restored original is removed
    // to free its name. The journal's name is free because SQLite's default journal mode deletes
    // the journal when the transaction ends.
    QFile::remove(path);
    QFile::rename(path + ".crashed", path);
    QFile::rename(path + ".crashed-journal", path + "-journal");
}

// What the backend serves as the newer file.
enum class Download {
    // A complete content file labelled "served". It is also what rows use whose answer should be
    // turned down before a download starts.
    Valid,
    // The response announces the full length but the connection drops after half of the bytes.
    Truncated,
    NotSqlite,
    // Complete content, but written with user version 7 where the other fixtures have 1.
    ForeignSchemaVersion,
    NoRows,
    MissingColumn,
    NoChineseLanguage,
    // As long as the valid file, so its size gives nothing away.
    ZeroedPages,
    NoReadableChapter,
    // Chapter 57 alone loses its commentary while the others stay intact, so a check that samples
    // a few chapters would let this file pass.
    OneChapterWithoutCommentary,
    Oversized, // announces more bytes than any content file may have
};

// The served file's bytes for the kinds that are files (Truncated and Oversized cut a valid one).
QByteArray servedBytes(Download kind, const QString &path, const QByteArray &valid)
{
    // Most variants start from a complete content file and break one thing, so a refusal can be
    // traced to that one check. The file is built at `path` and returned as bytes; a kind not
    // listed falls through to the valid bytes.
    switch (kind) {
    case Download::NotSqlite: return QByteArray(4096, 'x');
    case Download::ZeroedPages: return QByteArray(valid.size(), '\0');
    case Download::ForeignSchemaVersion: return contentFile(path, QStringLiteral("served"), 7);
    case Download::NoRows: {
        {
            // The fixture's file as its constructor leaves it, without the chapters and label that
            // contentFile() adds. The scope ends the fixture before the bytes are read.
            FixtureDatabase db(path);
        }
        return fileBytes(path);
    }
    case Download::MissingColumn: {
        contentFile(path, QStringLiteral("served"));
        alter(path, "ALTER TABLE ayas DROP COLUMN clean_text");
        return fileBytes(path);
    }
    case Download::NoReadableChapter: {
        contentFile(path, QStringLiteral("served"));
        // VACUUM rewrites the file without the pages the deletions freed, so the served bytes hold
        // no trace of the removed rows. It cannot run inside a transaction, which works here
        // because no BEGIN precedes it and each statement commits by itself.
        alter(path, "DELETE FROM ranges; DELETE FROM language_range; DELETE FROM introductions; VACUUM;");
        return fileBytes(path);
    }
    case Download::OneChapterWithoutCommentary: {
        contentFile(path, QStringLiteral("served"));
        // The inner query finds the range of chapter 57, and removing its language_range rows
        // leaves the range itself in place without text in a language.
        alter(path, "DELETE FROM language_range WHERE range_id = (SELECT id FROM ranges WHERE sura_id = 57)");
        return fileBytes(path);
    }
    case Download::NoChineseLanguage: {
        contentFile(path, QStringLiteral("served"));
        // The texts and chapters stay as they were; what disappears is the 'zh' code by which the
        // language is found.
        alter(path, "UPDATE languages SET iso_code = 'en'");
        return fileBytes(path);
    }
    default: return valid;
    }
}

// The files in the documents folder other than main.db: leftovers of an update.
QStringList leftovers(const QString &documents)
{
    // Hidden and System are included so that dot files and links with no target show up as well.
    // QDir sorts by name by default, so tests can compare the result with a fixed list, and a
    // folder that does not exist gives an empty one.
    QStringList names =
        QDir(documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("main.db"));
    return names;
}

} // namespace

// Qt Test calls a slot named like a test plus "_data" first, then runs the test once for each row
// it added; the two names must match exactly. Tests share no files or settings, since each creates
// its own Start. The asset folder is process-wide, so two Starts must not live at the same time.
class ProvisioningTest : public QObject
{
    Q_OBJECT

    // Everything one start needs: private home, shipped asset, backend on 127.0.0.1.
    struct Start
    {
        // Declared first and therefore destroyed last: the members below work with files under
        // this home folder.
        TestEnvironment env;
        HttpTestServer backend;
        QByteArray shipped;
        // The bytes of the offered file. Handlers read them on the server's threads without a
        // lock, which holds as long as no test changes them once the backend runs.
        QByteArray served;
        // The "version" parameter of the update checks, in order of arrival. Handlers append on a
        // server thread, so tests compare it after initialize() has returned.
        QStringList versionsAsked;
        // Atomic because handlers count on the server's threads while the test reads it on its
        // own.
        std::atomic<int> downloads{0};
        // Tells handlers that wait or drip bytes to give up. They poll it, so it has to be set
        // before the backend is stopped.
        std::atomic<bool> release{false};
        // The running program, in effect. Empty until makeContainer() is called; resetting it
        // stands for closing the program.
        std::unique_ptr<Container> container;

        // Prepares the files but neither starts the backend nor builds a container: tests first
        // register their handlers and choose the backend's address. The asset folder is set here
        // so that it is in place before a service looks for the shipped file.
        Start()
        {
            const QString data = env.home() + "/appdata";
            QDir().mkpath(data + "/assets/databases");
            shipped = contentFile(data + "/assets/databases/main.db", "shipped");
            served = contentFile(env.home() + "/served.db", "served");
            AssetBundle::setDataFolder(data);
        }
        ~Start()
        {
            container.reset(); // closes the client's connections first
            // A handler may still be waiting in a loop that polls this flag. Setting it before
            // stop() lets that handler return, so the server does not have to wait for the loop to
            // run out.
            release = true;
            backend.stop();
            AssetBundle::setDataFolder({});
        }
        QString documents() const { return env.home() + "/Documents"; }
        QString mainDb() const { return documents() + "/main.db"; }
        StorageService &storage() { return container->read(storageServiceProvider); }

        // Can be called again on the same Start: the new services get the same settings file and
        // documents folder, so they find what the previous container left there. The paths and the
        // address are captured by value because the factories outlive this call.
        void makeContainer(const QString &backendUrl)
        {
            const QString settings = env.home() + "/config/settings.json";
            const QString docs = documents();
            container = std::make_unique<Container>(std::vector<Override>{
                override(storageServiceProvider,
                         [settings](Container &) { return std::make_shared<StorageService>(settings); }),
                override(dioServiceProvider,
                         [backendUrl](Container &) { return std::make_shared<DioService>(backendUrl); }),
                override(databaseServiceProvider,
                         [docs](Container &c) {
                             auto service = std::make_shared<DatabaseService>(c, docs);
                             // Short limits keep the tests with a silent backend quick. The third
                             // argument, the deadline of the start, keeps its default here; tests
                             // that need another one call setTimeouts() again before initialize().
                             service->setTimeouts(400ms, 400ms);
                             return service;
                         }),
            });
            // Storage is ready when this returns, while the database service has not been
            // initialized. Tests use that gap to store a version and lay out files before calling
            // initialize().
            await(storage().initialize());
        }
        // Blocks until the start has finished. It may be called again on the same container, which
        // provisions once more with the same services.
        void initialize() { await(container->read(databaseServiceProvider).initialize()); }
        // The version check offers version 6 at /files/main.db.
        // The offered file, counted at each download.
        void serveTheOffer()
        {
            backend.server().Get("/files/main.db", [this](const httplib::Request &, httplib::Response &res) {
                ++downloads;
                res.set_content(served.toStdString(), "application/octet-stream");
            });
        }
        // The version is the string "6" and not a number, since a numeric version is not taken as
        // an offer. The link is put together when a request comes, at which point the backend is
        // running and its address is known.
        void offerVersionSix()
        {
            backend.server().Get("/api/offline/check-database-updates",
                                 [this](const httplib::Request &, httplib::Response &res) {
                                     res.set_content(QStringLiteral(R"({"download_link": "%1", "version": "6"})")
                                                         .arg(backend.url("/files/main.db"))
                                                         .toStdString(),
                                                     "application/json");
                                 });
        }
        // What a reader would see: the chapters of main.db through the program's own connection.
        QString languageName()
        {
            // Goes through the service, unlike fileLabel(). A service still connected to a
            // replaced file would give the old label here while the file on disk already shows the
            // new one, so several tests check both.
            const SqlRows rows = await(
                container->read(databaseServiceProvider).query("SELECT name FROM languages WHERE iso_code = 'zh'"));
            return rows.value(0).value("name").toString();
        }
        QString toast() { return container->read(contextServiceProvider).toasts()->text(); }
        int chapterCount()
        {
            // Reads through the service as well, so a main.db that is in place but cannot be
            // queried gives a count that fails the comparison.
            const SqlRows rows =
                await(container->read(databaseServiceProvider).query("SELECT count(*) AS n FROM suras"));
            return rows.value(0).value("n").toInt();
        }
    };

private slots:
    // Nothing is stored and no main.db exists. The backend sees version 2, the shipped file's,
    // which shows that the copy and its version are in place before the check is sent. The answer
    // "{}" offers nothing, so the shipped file stays.
    void firstStartCopiesTheShippedDatabase()
    {
        Start s;
        s.backend.server().Get("/api/offline/check-database-updates",
                               [&](const httplib::Request &req, httplib::Response &res) {
                                   s.versionsAsked << QString::fromStdString(req.get_param_value("version"));
                                   res.set_content("{}", "application/json");
                               });
        s.backend.start();
        s.makeContainer(s.backend.url("/api"));
        s.initialize();
        QCOMPARE(fileLabel(s.mainDb()), QStringLiteral("shipped"));
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(2));
        QCOMPARE(s.versionsAsked, QStringList{"2"});

        // A lost settings file (version below 2) copies the asset over a main.db that cannot be read.
        writeFile(s.mainDb(), "stale");
        await(s.storage().write("mainDBVersion", qint64(1)));
        s.initialize();
        QCOMPARE(fileLabel(s.mainDb()), QStringLiteral("shipped"));
    }

    // A stored version that is not an exact integer counts as no version: the shipped database is
    // copied and the backend is asked with its version, so updates go on.
    void storedVersionThatIsNotAnExactInteger_data()
    {
        // The values are JSON text, put unquoted into the settings file, hence the escaped quotes
        // in the "text" row.
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("largest qint64") << QByteArray("9223372036854775807");
        // The first integer a double cannot hold: read as a double, 9007199254740993 becomes
        // 9007199254740992, so a comparison of versions could come out wrong without notice.
        QTest::newRow("2^53+1") << QByteArray("9007199254740993");
        QTest::newRow("1e308") << QByteArray("1e308");
        QTest::newRow("1.5") << QByteArray("1.5");
        QTest::newRow("text") << QByteArray("\"x\"");
        // An exact integer, yet it is expected to count as no version too: negative values are
        // outside the accepted range.
        QTest::newRow("-1") << QByteArray("-1");
    }
    void storedVersionThatIsNotAnExactInteger()
    {
        QFETCH(QByteArray, stored);
        Start s;
        s.backend.server().Get("/api/offline/check-database-updates",
                               [&](const httplib::Request &req, httplib::Response &res) {
                                   s.versionsAsked << QString::fromStdString(req.get_param_value("version"));
                                   res.set_content("{}", "application/json");
                               });
        s.backend.start();
        // The folder is created by hand because writeFile() does not do it, and the file has to be
        // there before makeContainer(), which initializes the storage.
        QDir().mkpath(s.env.home() + "/config");
        // In the file the key carries the prefix "app-", while code that goes through
        // StorageService names it "mainDBVersion" without it.
        writeFile(s.env.home() + "/config/settings.json", "{\"app-mainDBVersion\": " + stored + "}");
        s.makeContainer(s.backend.url("/api"));
        s.initialize();
        QCOMPARE(fileLabel(s.mainDb()), QStringLiteral("shipped"));
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(2));
        QCOMPARE(s.versionsAsked, QStringList{"2"});
    }

    void versionAnswers_data()
    {
        // The stored version is 5 in all rows. `download` selects what /files/main.db serves and
        // `updated` says whether main.db is replaced. In `body`, "%1" stands for the backend's
        // download link, and "{file}" and "{data}" for links of other kinds; the handler fills
        // them in.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("download");
        QTest::addColumn<bool>("updated");

        const QString offer6 = R"({"download_link": "%1", "version": "6"})";
        // Enum values travel as int because a QFETCH type has to be known to Qt's meta-type
        // system, and this enum is not declared to it.
        const int valid = int(Download::Valid);
        QTest::newRow("same version") << 200 << "application/json"
                                      << R"({"download_link": "%1", "version": "5"})" << valid << false;
        QTest::newRow("older version") << 200 << "application/json"
                                       << R"({"download_link": "%1", "version": "4"})" << valid << false;
        QTest::newRow("newer version") << 200 << "application/json" << offer6 << valid << true;
        QTest::newRow("version as number") << 200 << "application/json"
                                           << R"({"download_link": "%1", "version": 6})" << valid << false;
        QTest::newRow("version not decimal") << 200 << "application/json"
                                             << R"({"download_link": "%1", "version": "6a"})" << valid << false;
        QTest::newRow("no download_link") << 200 << "application/json"
                                          << R"({"version": "6"})" << valid << false;
        QTest::newRow("204") << 204 << "application/json"
                             << "" << valid << false;
        QTest::newRow("text/plain") << 200 << "text/plain" << offer6 << valid << false;
        QTest::newRow("not an object") << 200 << "application/json"
                                       << R"(["%1", "6"])" << valid << false;
        QTest::newRow("server error") << 500 << "application/json" << offer6 << valid << false;
        // These all come with a proper offer of version 6, so the file is downloaded once and then
        // refused. main.db must keep its bytes and the stored version must stay 5.
        const QList<std::pair<const char *, Download>> badFiles{
            {"download cut off", Download::Truncated},
            {"download not a database", Download::NotSqlite},
            {"download of a foreign schema version", Download::ForeignSchemaVersion},
            {"download without rows", Download::NoRows},
            {"download missing a column", Download::MissingColumn},
            {"download without a zh language", Download::NoChineseLanguage},
            {"download of zeroed pages", Download::ZeroedPages},
            {"download without a readable chapter", Download::NoReadableChapter},
            {"download with a chapter without commentary", Download::OneChapterWithoutCommentary},
            {"download announcing 300 MB", Download::Oversized},
        };
        for (const auto &[name, kind] : badFiles)
            QTest::newRow(name) << 200 << "application/json" << offer6 << int(kind) << false;
        // Only the network is followed: a local file or an inline body never becomes the content.
        QTest::newRow("file: link") << 200 << "application/json"
                                    << R"({"download_link": "{file}", "version": "6"})" << valid << false;
        QTest::newRow("data: link") << 200 << "application/json"
                                    << R"({"download_link": "{data}", "version": "6"})" << valid << false;
        // The answer is read up to a few KB: beyond that it is aborted, whatever follows.
        QTest::newRow("answer padded within the bound")
            << 200 << "application/json" << QString(2000, ' ') + offer6 << valid << true;
        // Leading spaces are legal JSON, so this answer means the same as the one with 2000 spaces
        // and its length alone decides the outcome.
        QTest::newRow("answer padded past the bound")
            << 200 << "application/json" << QString(1024 * 1024, ' ') + offer6 << valid << false;
        // Larger than 5 when read as an integer, but past the range a double holds exactly, so it
        // is not treated as a newer version and nothing is downloaded.
        QTest::newRow("version above 2^53")
            << 200 << "application/json"
            << R"({"download_link": "%1", "version": "9007199254740993"})" << valid << false;
        QTest::newRow("version of int64's maximum")
            << 200 << "application/json"
            << R"({"download_link": "%1", "version": "9223372036854775807"})" << valid << false;
    }

    void versionAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, contentType);
        QFETCH(QString, body);
        QFETCH(int, download);
        QFETCH(bool, updated);

        Start s;
        s.backend.server().Get(
            "/api/offline/check-database-updates", [&](const httplib::Request &req, httplib::Response &res) {
                s.versionsAsked << QString::fromStdString(req.get_param_value("version"));
                res.status = status;
                const QString link = s.backend.url("/files/main.db");
                // arg() is called when the marker is present, because QString warns about an
                // argument it has no place for. The other two placeholders need no such test:
                // replace() leaves a text without them as it is.
                QString text = body.contains("%1") ? body.arg(link) : body;
                // Points to a complete content file on disk, so what rules this link out is its
                // scheme and not the content behind it.
                text.replace("{file}", QUrl::fromLocalFile(s.env.home() + "/served.db").toString());
                text.replace("{data}",
                             "data:application/octet-stream;base64," + QString::fromLatin1(s.served.toBase64()));
                res.set_content(text.toStdString(), contentType.toStdString());
            });
        // Built before the backend starts, so the fixture work happens on the test's thread and
        // the handler just hands out finished bytes.
        const std::string bytes = servedBytes(Download(download), s.env.home() + "/bad.db", s.served).toStdString();
        s.backend.server().Get("/files/main.db", [&](const httplib::Request &, httplib::Response &res) {
            ++s.downloads;
            switch (Download(download)) {
            default: res.set_content(bytes, "application/octet-stream"); break;
            case Download::Oversized:
                // Announces 314,572,800 bytes without holding them in memory. The HTTP library
                // calls the provider with a growing offset until the announced length is sent;
                // returning false, as on the second call here, drops the connection.
                res.set_content_provider(size_t(300) * 1024 * 1024, "application/octet-stream",
                                         [bytes](size_t offset, size_t, httplib::DataSink &sink) {
                                             if (offset > 0)
                                                 return false;
                                             sink.write(bytes.data(), bytes.size());
                                             return true;
                                         });
                break;
            case Download::Truncated:
                // The full length is announced and half of it sent, so the client can tell from
                // the missing bytes that the body is incomplete.
                res.set_content_provider(bytes.size(), "application/octet-stream",
                                         [bytes](size_t offset, size_t, httplib::DataSink &sink) {
                                             if (offset > 0)
                                                 return false; // drop the connection mid-body
                                             sink.write(bytes.data(), bytes.size() / 2);
                                             return true;
                                         });
                break;
            }
        });
        s.backend.start();
        s.makeContainer(s.backend.url("/api"));
        QDir().mkpath(s.documents());
        // The bytes are kept because a refused update has to leave main.db identical, which is a
        // stricter test than comparing its label.
        const QByteArray old = contentFile(s.mainDb(), "old");
        await(s.storage().write("mainDBVersion", qint64(5)));

        s.initialize();

        QCOMPARE(s.versionsAsked, QStringList{"5"});
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(updated ? 6 : 5));
        if (updated)
            QCOMPARE(fileLabel(s.mainDb()), QStringLiteral("served"));
        else
            QCOMPARE(fileBytes(s.mainDb()), old);
        // Holds for the old file and the new one alike, since both were made with every chapter:
        // whichever is in place can be read by the service.
        QCOMPARE(s.chapterCount(), 114);
        // The replaced file stays as the backup until a later start has read the new one.
        QCOMPARE(leftovers(s.documents()), updated ? QStringList{"main.db.previous"} : QStringList{});
        // Derives from the row whether the answer counts as an offer, apart from whether the file
        // is accepted. A cut-off download is offered, so one request is expected although
        // `updated` is false; the array ["%1", "6"] contains both texts but does not start with
        // '{', so none is. The size is taken from the row's body before its link is filled in.
        const bool offered = status == 200 && contentType == "application/json" && body.contains("\"6\"")
            && body.trimmed().startsWith('{') && body.contains("\"%1\"")
            && body.size() <= DioService::kMaxCheckAnswerBytes;
        QCOMPARE(s.downloads.load(), offered ? 1 : 0);
    }

    void backendDownKeepsTheOldFile()
    {
        Start s;
        // The backend is never started and the address uses a port nobody listens on, so the
        // connection fails outright instead of running into a timeout.
        s.makeContainer(QStringLiteral("http://127.0.0.1:%1/api").arg(unusedLocalPort()));
        QDir().mkpath(s.documents());
        const QByteArray old = contentFile(s.mainDb(), "old");
        await(s.storage().write("mainDBVersion", qint64(3)));
        s.initialize();
        QCOMPARE(fileBytes(s.mainDb()), old);
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(3));
    }

    // However the backend holds back (a version check that never answers, a download that stalls,
    // bytes that come one at a time), the start waits no longer than its deadline and the old file
    // is read; a download still going on keeps what has come and the update lock.
    void slowBackendCannotHoldTheStart_data()
    {
        // `limitMs` bounds the measured time of the start and leaves room above `deadlineMs` for
        // slow machines. `left` lists the files expected beside main.db when initialize() returns,
        // in name order.
        QTest::addColumn<int>("stall");
        QTest::addColumn<int>("deadlineMs");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("version check never answers")
            << int(Stall::VersionCheck) << int(DatabaseService::kUpdateDeadline.count()) << 3000 << QStringList{};
        QTest::newRow("download stalls") << int(Stall::Download) << int(DatabaseService::kUpdateDeadline.count())
                                         << 3000 << QStringList{};
        // The bytes come every 50 ms, well within the 400 ms timeouts, so those do not fire and
        // the 1500 ms deadline is what lets the start go on. The download is then still running,
        // which explains the partial file, its JSON companion and the lock.
        QTest::newRow("drip feed") << int(Stall::DripFeed) << 1500 << 5000
                                   << QStringList{"main.db.download", "main.db.download.json", "main.db.lock"};
    }

    void slowBackendCannotHoldTheStart()
    {
        QFETCH(int, stall);
        QFETCH(int, deadlineMs);
        QFETCH(int, limitMs);
        QFETCH(QStringList, left);
        Start s;
        // Waits up to 500 times 10 ms, about 5 seconds, or until the Start is torn down. That is
        // longer than the 3000 ms allowed in the rows that use it, so a start that waited for the
        // backend would fail the time check.
        auto hang = [&s] {
            for (int i = 0; i < 500 && !s.release; ++i)
                std::this_thread::sleep_for(10ms);
        };
        s.backend.server().Get("/api/offline/check-database-updates",
                               [&](const httplib::Request &, httplib::Response &res) {
                                   if (Stall(stall) == Stall::VersionCheck)
                                       hang();
                                   res.set_content(QStringLiteral(R"({"download_link": "%1", "version": "9"})")
                                                       .arg(s.backend.url("/files/main.db"))
                                                       .toStdString(),
                                                   "application/json");
                               });
        s.backend.server().Get("/files/main.db", [&](const httplib::Request &, httplib::Response &res) {
            // The provider announces the full file in both download rows and then holds back:
            // either single bytes for as long as the client stays, or 100 bytes followed by
            // silence.
            res.set_content_provider(s.served.size(), "application/octet-stream",
                                     [&s, hang, stall](size_t offset, size_t, httplib::DataSink &sink) {
                                         if (Stall(stall) == Stall::DripFeed) {
                                             // Without this exit the drip would go on during
                                             // teardown: at 50 ms a byte, a whole content file
                                             // takes far longer than a test may last.
                                             if (s.release)
                                                 return false;
                                             std::this_thread::sleep_for(50ms); // one byte at a time, never stalling
                                             sink.write(s.served.constData() + offset, 1);
                                             return true;
                                         }
                                         // Some bytes have to arrive first, so that the client is
                                         // in the middle of a body when the silence begins and not
                                         // still waiting for the response.
                                         if (offset == 0) {
                                             sink.write(s.served.constData(), 100);
                                             return true;
                                         }
                                         hang();
                                         return false;
                                     });
        });
        s.backend.start();
        s.makeContainer(s.backend.url("/api"));
        // Sets the row's deadline in addition to the short timeouts from makeContainer(). It has
        // to come before initialize(), whose waiting it limits.
        s.container->read(databaseServiceProvider).setTimeouts(400ms, 400ms, std::chrono::milliseconds(deadlineMs));
        QDir().mkpath(s.documents());
        const QByteArray old = contentFile(s.mainDb(), "old");
        await(s.storage().write("mainDBVersion", qint64(3)));

        // Started after the fixtures are written, so the limit applies to initialize() alone.
        QElapsedTimer timer;
        timer.start();
        s.initialize();
        QVERIFY2(timer.elapsed() < limitMs, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(fileBytes(s.mainDb()), old);
        // In the drip-feed row the download is still going on at this point, so the lock and the
        // partial file must be there; they are not leftovers of a finished attempt.
        QCOMPARE(leftovers(s.documents()), left);
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(3));
    }

    // What a start makes of what an interrupted run, or the user, left in the documents folder.
    void startsFromWhatAnInterruptedRunLeft_data()
    {
        // `left` is a keyword that the test's if-chain turns into files and settings. `version` is
        // what must be stored afterwards, which is also what the backend must have been asked
        // with.
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("expected"); // the label of the file main.db holds afterwards
        QTest::addColumn<qint64>("version");

        QTest::newRow("killed while downloading") << "partial"
                                                  << "old" << qint64(5);
        QTest::newRow("killed while stamping the new file") << "stamp journal"
                                                            << "old" << qint64(5);
        QTest::newRow("a link at the update lock") << "linked lock"
                                                   << "old" << qint64(5);
        QTest::newRow("killed between the two renames") << "backup only"
                                                        << "old" << qint64(5);
        QTest::newRow("killed before the new version was stored") << "new and backup"
                                                                  << "new" << qint64(5);
        QTest::newRow("killed while writing main.db") << "hot journal"
                                                      << "old" << qint64(5);
        QTest::newRow("killed while holding the update lock") << "dead lock"
                                                              << "old" << qint64(5);
        QTest::newRow("the search index where former versions kept it") << "index beside"
                                                                        << "old" << qint64(5);
        QTest::newRow("main.db deleted") << "nothing"
                                         << "shipped" << qint64(2);
        QTest::newRow("main.db not a database") << "garbage"
                                                << "shipped" << qint64(2);
        // The stored version falls from 6 to 4, the backup's own: the version has to follow the
        // file that is put in place, or the backend would be asked as if the lost content were
        // still there.
        QTest::newRow("main.db not a database, backup kept") << "garbage and backup"
                                                             << "old" << qint64(4);
        QTest::newRow("stored version not a number") << "version text"
                                                     << "shipped" << qint64(2);
        // Pages no read of the check reaches: SQLite's integrity check finds them.
        QTest::newRow("main.db with zeroed pages, backup kept") << "zeroed pages and backup"
                                                                << "old" << qint64(4);
    }

    void startsFromWhatAnInterruptedRunLeft()
    {
        QFETCH(QString, left);
        QFETCH(QString, expected);
        QFETCH(qint64, version);

        Start s;
        s.backend.server().Get("/api/offline/check-database-updates",
                               [&](const httplib::Request &req, httplib::Response &res) {
                                   s.versionsAsked << QString::fromStdString(req.get_param_value("version"));
                                   res.set_content("{}", "application/json");
                               });
        s.backend.start();
        s.makeContainer(s.backend.url("/api"));
        QDir().mkpath(s.documents());
        const QString backup = s.mainDb() + ".previous";
        // All rows begin with a readable main.db labelled "old" and a stored version of 5. The
        // branch below then changes what its case needs, so a row that says nothing about the
        // version relies on this 5.
        contentFile(s.mainDb(), "old");
        await(s.storage().write("mainDBVersion", qint64(5)));
        if (left == "partial") {
            writeFile(s.mainDb() + ".a1B2c3.part", "half a file");
        } else if (left == "stamp journal") {
            writeFile(s.mainDb() + ".a1B2c3.part", "half a file");
            writeFile(s.mainDb() + ".a1B2c3.part-journal", "its journal");
        } else if (left == "linked lock") {
            writeFile(s.env.home() + "/elsewhere", "not a lock");
            QVERIFY(QFile::link(s.env.home() + "/elsewhere", s.mainDb() + ".lock"));
            // Has to be registered before initialize(). It also asserts: Qt Test fails the test
            // when the announced warning does not appear.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is a link, not a lock file"));
        } else if (left == "backup only") {
            QVERIFY(QFile::rename(s.mainDb(), backup));
            await(s.storage().write("mainDBBackupVersion", qint64(5)));
        } else if (left == "new and backup") {
            // The new file is in place but the stored version is still 5, the old file's. A
            // readable main.db is kept in preference to the backup, so the label is "new" and the
            // version stays 5.
            QVERIFY(QFile::rename(s.mainDb(), backup));
            contentFile(s.mainDb(), "new");
            await(s.storage().write("mainDBBackupVersion", qint64(5)));
        } else if (left == "hot journal") {
            leaveHotJournal(s.mainDb());
            // Makes sure the simulation worked: with an empty or absent journal there would be
            // nothing to roll back and the row would pass without testing recovery.
            QVERIFY(QFileInfo(s.mainDb() + "-journal").size() > 0);
        } else if (left == "dead lock") {
            // A lock file as this program writes it, but of a process that no longer runs.
            QProcess gone;
            // Starts a command that exits at once, to obtain the id of a process that existed and
            // has ended. The id is read before waitForFinished(), because a finished QProcess
            // reports 0.
            gone.start("true");
            QVERIFY(gone.waitForStarted());
            const qint64 pid = gone.processId();
            QVERIFY(gone.waitForFinished());
            const QString model = s.env.home() + "/model.lock";
            {
                // QLockFile writes the process id on the first line and further details of the
                // owner after it. Taking a real lock and exchanging that line keeps the other
                // details right for this machine. The content is read inside the scope, since the
                // lock file is removed when the lock object goes.
                QLockFile lock(model);
                QVERIFY(lock.tryLock(0));
                QByteArray content = fileBytes(model);
                // Replaces the characters before the first line break: with "1234" on the first
                // line, indexOf gives 4 and those four characters make way for the dead process's
                // id.
                content.replace(0, content.indexOf('\n'), QByteArray::number(pid));
                writeFile(s.mainDb() + ".lock", content);
            }
        } else if (left == "index beside") {
            writeFile(QFileInfo(s.mainDb()).dir().filePath("search-index.db"), "an index of the content");
            writeFile(QFileInfo(s.mainDb()).dir().filePath("search-index.db.part"), "half an index");
        } else if (left == "nothing") {
            QVERIFY(QFile::remove(s.mainDb()));
        } else if (left == "garbage") {
            // Two blocks of 'x' have no SQLite header, so the file cannot pass as a database.
            writeFile(s.mainDb(), QByteArray(8192, 'x'));
        } else if (left == "garbage and backup") {
            QVERIFY(QFile::rename(s.mainDb(), backup));
            writeFile(s.mainDb(), QByteArray(8192, 'x'));
            // The versions 6 and 4 differ from each other and from the initial 5, so the final
            // value shows which file the stored version was taken from.
            await(s.storage().write("mainDBVersion", qint64(6)));
            await(s.storage().write("mainDBBackupVersion", qint64(4)));
        } else if (left == "version text") {
            // main.db itself is readable here, yet the shipped file is expected: with no usable
            // stored version, the copy goes over this "old" file.
            await(s.storage().write("mainDBVersion", QStringLiteral("five")));
        } else if (left == "zeroed pages and backup") {
            QVERIFY(QFile::rename(s.mainDb(), backup));
            // The file opens and its first pages are sound, so the damage shows only when the
            // middle is examined.
            contentFileWithLongVerses(s.mainDb(), "new");
            zeroMiddle(s.mainDb());
            await(s.storage().write("mainDBVersion", qint64(6)));
            await(s.storage().write("mainDBBackupVersion", qint64(4)));
        }

        s.initialize();

        QCOMPARE(s.languageName(), expected);
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(version));
        // One check, made with the final version: the files are put right before the backend is
        // asked.
        QCOMPARE(s.versionsAsked, QStringList{QString::number(version)});
        // A backup beside a readable main.db stays until a chapter has been read from main.db.
        QCOMPARE(leftovers(s.documents()), left == "new and backup" ? QStringList{"main.db.previous"} : QStringList{});
        // The documents folder is already known to be clear of the link. This adds that the file
        // it pointed to was not written through it.
        if (left == "linked lock")
            QCOMPARE(fileBytes(s.env.home() + "/elsewhere"), QByteArray("not a lock"));
    }

    // main.db damaged after the start-up check: the read that finds it gets its answer from the backup,
    // else from the shipped file, and the reader is told.
    void damageFoundWhileReadingFallsBack_data()
    {
        QTest::addColumn<bool>("backupKept");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<qint64>("version");
        // The service starts on "new" with version 6. After the damage, label and stored version
        // both have to change to those of the file that takes over: 4 for the backup, 2 for the
        // shipped file.
        QTest::newRow("backup kept") << true << "old" << qint64(4);
        QTest::newRow("no backup") << false << "shipped" << qint64(2);
    }
    void damageFoundWhileReadingFallsBack()
    {
        QFETCH(bool, backupKept);
        QFETCH(QString, expected);
        QFETCH(qint64, version);
        Start s;
        s.backend.server().Get(
            "/api/offline/check-database-updates",
            [](const httplib::Request &, httplib::Response &res) { res.set_content("{}", "application/json"); });
        s.backend.start();
        s.makeContainer(s.backend.url("/api"));
        if (backupKept)
            contentFile(s.mainDb() + ".previous", "old");
        contentFileWithLongVerses(s.mainDb(), "new");
        await(s.storage().write("mainDBVersion", qint64(6)));
        // Stored in both rows, also when there is no backup file. The second row thus shows that a
        // recorded backup version without the file still leads to the shipped content.
        await(s.storage().write("mainDBBackupVersion", qint64(4)));
        s.initialize();
        // Confirms that the start accepted the undamaged file; otherwise the fallback might
        // already have happened before the damage is done.
        QCOMPARE(fileLabel(s.mainDb()), QStringLiteral("new"));
        // Changes the file while the service is running on it, so this damage is left for a query
        // to find and not for the start-up check.
        zeroMiddle(s.mainDb());

        // The reader's verses of chapter 1, read over the damaged pages.
        DatabaseService &db = s.container->read(databaseServiceProvider);
        // length(text) makes SQLite look at the stored texts, so the count cannot be answered from
        // an index that avoids the damaged pages.
        const SqlRows rows =
            await(db.query("SELECT count(*) AS n FROM ayas WHERE sura_id = ? AND length(text) > 0", {qint64(1)}));
        QVERIFY(rows.value(0).value("n").toInt() >= 1);
        QCOMPARE(s.languageName(), expected);
        // The file on disk must have been exchanged too, not just the connection, or the next
        // start would meet the damaged file again.
        QCOMPARE(fileLabel(s.mainDb()), expected);
        QCOMPARE(leftovers(s.documents()), QStringList{});
        // Polls while events are processed, because the message may appear some time after the
        // query has been answered.
        QTRY_COMPARE(s.toast(), s.container->read(localizationProvider).translate("Content_restored"));
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(version));
    }

    // The file an update replaced stays until a chapter has been read from the new one, however many
    // starts come between.
    void backupStaysUntilAChapterIsShown()
    {
        Start s;
        s.offerVersionSix();
        s.serveTheOffer();
        s.backend.start();
        s.makeContainer(s.backend.url("/api"));
        contentFile(s.mainDb(), "old");
        await(s.storage().write("mainDBVersion", qint64(5)));
        s.initialize();
        QCOMPARE(fileLabel(s.mainDb()), QStringLiteral("served"));

        // The backend still offers version 6, which is now the stored version, so this start has
        // nothing to fetch; the download count at the end confirms it.
        s.makeContainer(s.backend.url("/api")); // the next start
        s.initialize();
        QCOMPARE(leftovers(s.documents()), QStringList{"main.db.previous"});
        QCOMPARE(fileLabel(s.mainDb() + ".previous"), QStringLiteral("old"));

        // Reading a chapter through the repository is what releases the backup. The starts and the
        // label checks before it do not count as showing a chapter.
        const QList<Range> page = await(s.container->read(rangeRepositoryProvider).get(1, 10, 0));
        QCOMPARE(page.size(), 1);
        QCOMPARE(leftovers(s.documents()), QStringList{});
        QCOMPARE(s.downloads.load(), 1);
    }

    // Settings that were lost or reset do not put the shipped file over a newer readable main.db: the
    // file records its own version.
    void newerFileOutlivesASettingsReset_data()
    {
        QTest::addColumn<QByteArray>("settings"); // empty: the settings file is deleted
        QTest::newRow("settings not JSON") << QByteArray("{\"app-mainDBVersion\": 6, oops");
        // Valid JSON with a version below the shipped file's 2, which by itself would call for
        // copying the shipped file.
        QTest::newRow("version 1") << QByteArray(R"({"app-mainDBVersion": 1, "app-mainDBBackupVersion": 5})");
        QTest::newRow("settings deleted") << QByteArray();
    }
    void newerFileOutlivesASettingsReset()
    {
        QFETCH(QByteArray, settings);
        Start s;
        s.offerVersionSix();
        s.serveTheOffer();
        s.backend.start();
        s.makeContainer(s.backend.url("/api"));
        contentFile(s.mainDb(), "old");
        await(s.storage().write("mainDBVersion", qint64(5)));
        s.initialize();
        // Makes sure the update to version 6 has really been installed before the settings are
        // spoiled; the rest of the test would prove nothing without it.
        QCOMPARE(fileLabel(s.mainDb()), QStringLiteral("served"));

        const QString file = s.env.home() + "/config/settings.json";
        if (settings.isEmpty())
            QVERIFY(QFile::remove(file));
        else
            writeFile(file, settings);
        // Offline: nothing can bring the update back.
        s.makeContainer(QStringLiteral("http://127.0.0.1:%1/api").arg(unusedLocalPort()));
        s.initialize();

        // The settings no longer hold a 6 that can be used and the backend cannot be reached, so
        // the version checked below can come only from the installed file.
        QCOMPARE(s.languageName(), QStringLiteral("served"));
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(6));
    }

    // A folder where main.db goes is moved aside with what it holds, and the shipped file provisioned.
    void mainDbThatIsAFolderIsMovedAside()
    {
        Start s;
        s.backend.server().Get(
            "/api/offline/check-database-updates",
            [](const httplib::Request &, httplib::Response &res) { res.set_content("{}", "application/json"); });
        s.backend.start();
        s.makeContainer(s.backend.url("/api"));
        // Creates a folder with the very name of the database file, with a file inside that must
        // survive the move.
        QVERIFY(QDir().mkpath(s.mainDb()));
        writeFile(s.mainDb() + "/kept.txt", "kept");

        s.initialize();

        QCOMPARE(s.languageName(), QStringLiteral("shipped"));
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(2));
        const QStringList aside = leftovers(s.documents());
        QCOMPARE(aside.size(), 1);
        // The rest of the name is not fixed, so the test checks the prefix and that there is
        // exactly one such entry.
        QVERIFY2(aside.first().startsWith("main.db.aside-"), qPrintable(aside.first()));
        QCOMPARE(fileBytes(s.documents() + "/" + aside.first() + "/kept.txt"), QByteArray("kept"));
    }

    // A journal left beside the old main.db is never rolled into the file that replaces it.
    void oldJournalNeverTouchesTheNewFile()
    {
        Start s;
        s.offerVersionSix();
        s.serveTheOffer();
        s.backend.start();
        s.makeContainer(s.backend.url("/api"));
        contentFile(s.mainDb(), "old");
        // SQLite plays a journal named after a database into whatever file bears that name when it
        // is next opened. If this one outlived the swap, old pages would overwrite parts of the
        // new file.
        leaveHotJournal(s.mainDb());
        await(s.storage().write("mainDBVersion", qint64(5)));

        s.initialize();

        QCOMPARE(fileLabel(s.mainDb()), QStringLiteral("served"));
        QVERIFY(!QFile::exists(s.mainDb() + "-journal"));
        // Reads once more through the service after the direct read, so the connection that stays
        // open is shown to give the new content as well.
        QCOMPARE(s.languageName(), QStringLiteral("served"));
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(6));
    }

    // The folder older versions downloaded into may hold a link planted there: nothing writes through it.
    void plantedLinkAtTheOldDownloadPathIsNotFollowed()
    {
        Start s;
        s.offerVersionSix();
        s.serveTheOffer();
        s.backend.start();
        s.makeContainer(s.backend.url("/api"));
        contentFile(s.mainDb(), "old");
        await(s.storage().write("mainDBVersion", qint64(5)));
        const QString elsewhere = s.env.home() + "/precious.txt";
        writeFile(elsewhere, "precious");
        QVERIFY(QDir().mkpath(s.documents() + "/tmp"));
        // The link bears the name of the database file, so a download written to that path would
        // end up in precious.txt.
        QVERIFY(QFile::link(elsewhere, s.documents() + "/tmp/main.db"));

        s.initialize();

        QCOMPARE(fileBytes(elsewhere), QByteArray("precious"));
        QCOMPARE(fileLabel(s.mainDb()), QStringLiteral("served"));
    }

    // An update slower than the start's deadline reaches the reader over later starts: what has come
    // is kept, the next start asks only for the rest (Range, If-Range with the server's ETag), and a
    // file completed after start-up is installed at the next start.
    void slowUpdateArrivesOverLaterStarts_data()
    {
        QTest::addColumn<bool>("cutAtDeadline");
        QTest::newRow("cut off after start-up, continued at the next start") << true;
        QTest::newRow("completed after start-up, installed at the next start") << false;
    }
    void slowUpdateArrivesOverLaterStarts()
    {
        QFETCH(bool, cutAtDeadline);
        Start s;
        // `cut` lets the test decide when the held connection breaks, and `sent` tells it that the
        // last byte has been handed over. The mutex guards the list of ranges, which is filled on
        // the server's threads.
        std::atomic<bool> cut{false};
        std::atomic<bool> sent{false};
        std::mutex mutex;
        QStringList rangesAsked;
        s.offerVersionSix();
        s.backend.server().Get("/files/main.db", [&](const httplib::Request &req, httplib::Response &res) {
            ++s.downloads;
            // A request without a Range header wants the whole file and gets the slow treatment;
            // one that continues is served at full speed.
            const bool first = !req.has_header("Range");
            {
                std::lock_guard guard(mutex);
                rangesAsked << QString::fromStdString(req.get_header_value("Range"));
            }
            res.set_header("ETag", "\"v6\"");
            // For a request with a range, the HTTP library itself starts the provider at the
            // range's offset, so the same code serves both: "bytes=4096-" arrives here as offset
            // 4096 with the remaining length.
            res.set_content_provider(s.served.size(), "application/octet-stream",
                                     [&, first](size_t offset, size_t length, httplib::DataSink &sink) {
                                         if (first && offset >= 4096) {
                                             if (cutAtDeadline) {
                                                 while (!cut && !s.release)
                                                     std::this_thread::sleep_for(10ms);
                                                 return false;
                                             }
                                             // 700 ms lies between the two limits set below:
                                             // longer than the start's deadline of 300 ms, so the
                                             // start goes on without the file, and shorter than
                                             // 3000 ms, so the download itself does not give up.
                                             std::this_thread::sleep_for(700ms); // past the deadline
                                         }
                                         // The first request gets exactly 4096 bytes, then the
                                         // rest in one piece. For a file of 100,000 bytes the
                                         // second call has offset 4096 and length 95,904, which
                                         // add up to the size and set `sent`.
                                         const size_t part = first && offset == 0 ? 4096 : length;
                                         sink.write(s.served.constData() + offset, part);
                                         if (offset + part == size_t(s.served.size()))
                                             sent = true;
                                         return true;
                                     });
        });
        s.backend.start();
        s.makeContainer(s.backend.url("/api"));
        s.container->read(databaseServiceProvider).setTimeouts(400ms, 3000ms, 300ms);
        const QByteArray old = contentFile(s.mainDb(), "old");
        await(s.storage().write("mainDBVersion", qint64(5)));

        s.initialize();
        QCOMPARE(fileBytes(s.mainDb()), old);
        if (cutAtDeadline) {
            // The container goes before the connection is cut, so the download ends because the
            // program closes and not because of an error the service could react to.
            s.container.reset(); // the program closed while the bytes come
            cut = true;
        } else {
            QTRY_VERIFY(sent.load());
            // `sent` alone says that the server has written the last byte, not that the client has
            // stored it. The lock's disappearance marks the end of the client's work, after which
            // the next start may be played.
            QTRY_VERIFY(!QFile::exists(s.mainDb() + ".lock")); // the download has ended
            QCOMPARE(fileBytes(s.mainDb()), old);              // not swapped under the running reader
        }

        s.makeContainer(s.backend.url("/api")); // the next start
        s.initialize();

        QCOMPARE(s.languageName(), QStringLiteral("served"));
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(6));
        QCOMPARE(leftovers(s.documents()), QStringList{"main.db.previous"});
        std::lock_guard guard(mutex);
        // An empty entry is a request for the whole file. In the cut case the second request
        // begins at 4096, the amount that had arrived. In the other case there is just one entry,
        // so the next start installed the finished file without asking for it again.
        QCOMPARE(rangesAsked, cutAtDeadline ? (QStringList{"", "bytes=4096-"}) : QStringList{""});
    }

    // While another instance updates, a start neither asks nor downloads, and leaves the files alone.
    void anotherInstanceUpdatingIsLeftAlone()
    {
        Start s;
        s.backend.server().Get("/api/offline/check-database-updates",
                               [&](const httplib::Request &req, httplib::Response &res) {
                                   s.versionsAsked << QString::fromStdString(req.get_param_value("version"));
                                   res.set_content("{}", "application/json");
                               });
        s.backend.start();
        s.makeContainer(s.backend.url("/api"));
        const QByteArray old = contentFile(s.mainDb(), "old");
        await(s.storage().write("mainDBVersion", qint64(5)));
        // Held by the test until the end of the function. The process id in it belongs to a
        // running process, so unlike the "dead lock" row it cannot be taken for a leftover.
        QLockFile other(s.mainDb() + ".lock");
        QVERIFY(other.tryLock(0));

        s.initialize();

        // No check was sent, so the lock is examined before the backend is asked and not just
        // before the download.
        QCOMPARE(s.versionsAsked, QStringList{});
        QCOMPARE(fileBytes(s.mainDb()), old);
    }

    // Settings that cannot be written cannot record an update: nothing is fetched, every start again.
    void unwritableSettingsFetchNothing()
    {
        Start s;
        s.offerVersionSix();
        s.serveTheOffer();
        s.backend.start();
        // A plain file named "config" makes it impossible to create settings.json below it. It
        // must be there before makeContainer(), which initializes the storage.
        writeFile(s.env.home() + "/config", "a file where the settings folder should be");
        s.makeContainer(s.backend.url("/api"));

        s.initialize();
        // The second run shows that the refusal repeats. An update fetched without a recorded
        // version would be fetched again at each start.
        s.initialize();

        QCOMPARE(s.downloads.load(), 0);
        QCOMPARE(s.languageName(), QStringLiteral("shipped"));
    }
};

// Runs the slots under a QCoreApplication, so no display is needed. The moc file is included at
// the end because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ProvisioningTest)
#include "provisioning_test.moc"
