#include "core/container/container.h"
#include "core/services/asset_bundle.h"
#include "core/services/database_service.h"
#include "core/services/dio_service.h"
#include "core/services/storage_service.h"
#include "support/coro_test.h"
#include "support/fixture_database.h"
#include "support/http_test_server.h"
#include "support/test_environment.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace mirvale;
using namespace std::chrono_literals;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A content file whose one language row names it, so tests can tell files apart.
QByteArray contentFile(const QString &path, const QString &label)
{
    {
        FixtureDatabase db(path);
        db.exec(QStringLiteral("INSERT INTO languages VALUES (1, '%1', 'zh', '%2', '%2')")
                    .arg(label, QLatin1String(FixtureDatabase::kTime)));
    }
    return fileBytes(path);
}

enum class Download { Valid, Truncated, NotSqlite };

} // namespace

class ProvisioningTest : public QObject
{
    Q_OBJECT

    // Everything one start needs: private home, shipped asset, backend on 127.0.0.1.
    struct Start
    {
        TestEnvironment env;
        HttpTestServer backend;
        QByteArray shipped;
        QByteArray served;
        QStringList versionsAsked;
        std::atomic<int> downloads{0};
        std::atomic<bool> release{false};
        std::unique_ptr<Container> container;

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
            release = true;
            backend.stop();
            AssetBundle::setDataFolder({});
        }
        QString documents() const { return env.home() + "/Documents"; }
        QString mainDb() const { return documents() + "/main.db"; }
        StorageService &storage() { return container->read(storageServiceProvider); }

        void makeContainer(const QString &backendUrl)
        {
            const QString settings = env.home() + "/config/settings.json";
            const QString docs = documents();
            container = std::make_unique<Container>(std::vector<Override>{
                override(storageServiceProvider,
                         [settings](Container &) { return std::make_shared<StorageService>(settings); }),
                override(dioServiceProvider,
                         [backendUrl](Container &) { return std::make_shared<DioService>(backendUrl); }),
                override(databaseServiceProvider, [docs](Container &c) {
                    auto service = std::make_shared<DatabaseService>(c, docs);
                    service->setTimeouts(400ms, 400ms);
                    return service;
                }),
            });
            await(storage().initialize());
        }
        void initialize() { await(container->read(databaseServiceProvider).initialize()); }
    };

private slots:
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
        QCOMPARE(fileBytes(s.mainDb()), s.shipped);
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(2));
        QCOMPARE(s.versionsAsked, QStringList{"2"});

        // A lost settings file (version below 2) copies the asset over an existing main.db again.
        writeFile(s.mainDb(), "stale");
        await(s.storage().write("mainDBVersion", qint64(1)));
        s.initialize();
        QCOMPARE(fileBytes(s.mainDb()), s.shipped);
    }

    // A stored version that is not an exact integer counts as no version: the shipped database is
    // copied and the backend is asked with its version, so updates go on.
    void storedVersionThatIsNotAnExactInteger_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("largest qint64") << QByteArray("9223372036854775807");
        QTest::newRow("2^53+1") << QByteArray("9007199254740993");
        QTest::newRow("1e308") << QByteArray("1e308");
        QTest::newRow("1.5") << QByteArray("1.5");
        QTest::newRow("text") << QByteArray("\"x\"");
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
        QDir().mkpath(s.env.home() + "/config");
        writeFile(s.env.home() + "/config/settings.json", "{\"app-mainDBVersion\": " + stored + "}");
        s.makeContainer(s.backend.url("/api"));
        s.initialize();
        QCOMPARE(fileBytes(s.mainDb()), s.shipped);
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(2));
        QCOMPARE(s.versionsAsked, QStringList{"2"});
    }

    void versionAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("download");
        QTest::addColumn<bool>("updated");

        const QString offer6 = R"({"download_link": "%1", "version": "6"})";
        const int valid = int(Download::Valid);
        QTest::newRow("same version") << 200 << "application/json" << R"({"download_link": "%1", "version": "5"})"
                                      << valid << false;
        QTest::newRow("older version") << 200 << "application/json" << R"({"download_link": "%1", "version": "4"})"
                                       << valid << false;
        QTest::newRow("newer version") << 200 << "application/json" << offer6 << valid << true;
        QTest::newRow("version as number") << 200 << "application/json" << R"({"download_link": "%1", "version": 6})"
                                           << valid << false;
        QTest::newRow("version not decimal") << 200 << "application/json"
                                             << R"({"download_link": "%1", "version": "6a"})" << valid << false;
        QTest::newRow("no download_link") << 200 << "application/json" << R"({"version": "6"})" << valid << false;
        QTest::newRow("204") << 204 << "application/json" << "" << valid << false;
        QTest::newRow("text/plain") << 200 << "text/plain" << offer6 << valid << false;
        QTest::newRow("not an object") << 200 << "application/json" << R"(["%1", "6"])" << valid << false;
        QTest::newRow("server error") << 500 << "application/json" << offer6 << valid << false;
        QTest::newRow("download cut off") << 200 << "application/json" << offer6 << int(Download::Truncated)
                                          << false;
        QTest::newRow("download not a database") << 200 << "application/json" << offer6
                                                 << int(Download::NotSqlite) << false;
    }

    void versionAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, contentType);
        QFETCH(QString, body);
        QFETCH(int, download);
        QFETCH(bool, updated);

        Start s;
        s.backend.server().Get("/api/offline/check-database-updates",
                               [&](const httplib::Request &req, httplib::Response &res) {
                                   s.versionsAsked << QString::fromStdString(req.get_param_value("version"));
                                   res.status = status;
                                   const QString link = s.backend.url("/files/main.db");
                                   res.set_content(body.contains("%1") ? body.arg(link).toStdString()
                                                                       : body.toStdString(),
                                                   contentType.toStdString());
                               });
        s.backend.server().Get("/files/main.db", [&](const httplib::Request &, httplib::Response &res) {
            ++s.downloads;
            const std::string bytes = s.served.toStdString();
            switch (Download(download)) {
            case Download::Valid: res.set_content(bytes, "application/octet-stream"); break;
            case Download::NotSqlite: res.set_content(std::string(4096, 'x'), "application/octet-stream"); break;
            case Download::Truncated:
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
        const QByteArray old = contentFile(s.mainDb(), "old");
        await(s.storage().write("mainDBVersion", qint64(5)));

        s.initialize();

        QCOMPARE(s.versionsAsked, QStringList{"5"});
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(updated ? 6 : 5));
        QCOMPARE(fileBytes(s.mainDb()), updated ? s.served : old);
        QVERIFY(!QFile::exists(s.documents() + "/tmp/main.db"));
        const bool offered = status == 200 && contentType == "application/json" && body.contains("\"6\"")
            && body.startsWith('{') && body.contains("download_link");
        QCOMPARE(s.downloads.load(), offered ? 1 : 0);
    }

    void backendDownKeepsTheOldFile()
    {
        Start s;
        s.makeContainer(QStringLiteral("http://127.0.0.1:%1/api").arg(unusedLocalPort()));
        QDir().mkpath(s.documents());
        const QByteArray old = contentFile(s.mainDb(), "old");
        await(s.storage().write("mainDBVersion", qint64(3)));
        s.initialize();
        QCOMPARE(fileBytes(s.mainDb()), old);
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(3));
    }

    void silentBackendIsBounded_data()
    {
        QTest::addColumn<bool>("stallDownload");
        QTest::newRow("version check never answers") << false;
        QTest::newRow("download stalls") << true;
    }

    void silentBackendIsBounded()
    {
        QFETCH(bool, stallDownload);
        Start s;
        auto hang = [&s] {
            for (int i = 0; i < 500 && !s.release; ++i)
                std::this_thread::sleep_for(10ms);
        };
        s.backend.server().Get("/api/offline/check-database-updates",
                               [&](const httplib::Request &, httplib::Response &res) {
                                   if (!stallDownload)
                                       hang();
                                   res.set_content(QStringLiteral(R"({"download_link": "%1", "version": "9"})")
                                                       .arg(s.backend.url("/files/main.db"))
                                                       .toStdString(),
                                                   "application/json");
                               });
        s.backend.server().Get("/files/main.db", [&](const httplib::Request &, httplib::Response &res) {
            res.set_content_provider(s.served.size(), "application/octet-stream",
                                     [&s, hang](size_t offset, size_t, httplib::DataSink &sink) {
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
        QDir().mkpath(s.documents());
        const QByteArray old = contentFile(s.mainDb(), "old");
        await(s.storage().write("mainDBVersion", qint64(3)));

        QElapsedTimer timer;
        timer.start();
        s.initialize();
        QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(fileBytes(s.mainDb()), old);
        QVERIFY(!QFile::exists(s.documents() + "/tmp/main.db"));
        QCOMPARE(s.storage().readInt("mainDBVersion"), std::optional<qint64>(3));
    }
};

QTEST_GUILESS_MAIN(ProvisioningTest)
#include "provisioning_test.moc"
