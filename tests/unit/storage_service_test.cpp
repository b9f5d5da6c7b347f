#include "core/services/storage_service.h"
#include "support/coro_test.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace mirvale;

class StorageServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTripsIntegersAndTexts()
    {
        TestEnvironment env;
        const QString path = env.home() + "/config/settings.json";
        {
            StorageService storage(path);
            await(storage.initialize());
            QCOMPARE(storage.readInt("mainDBVersion", 1), std::optional<qint64>(1));
            QCOMPARE(storage.readText("font_size_multiplier"), std::nullopt);
            await(storage.write("mainDBVersion", qint64(6)));
            await(storage.write("font_size_multiplier", QStringLiteral("1.4")));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        QVERIFY(onDisk.contains("\"app-mainDBVersion\": 6"));
        QVERIFY(onDisk.contains("\"app-font_size_multiplier\": \"1.4\""));

        StorageService reopened(path);
        await(reopened.initialize());
        QCOMPARE(reopened.readInt("mainDBVersion", 1), std::optional<qint64>(6));
        QCOMPARE(reopened.readText("font_size_multiplier"), std::optional<QString>("1.4"));
    }

    void typeMismatchFails()
    {
        TestEnvironment env;
        StorageService storage(env.home() + "/settings.json");
        await(storage.initialize());
        await(storage.write("font_size_multiplier", QStringLiteral("big")));
        await(storage.write("mainDBVersion", qint64(3)));
        QVERIFY(thrownMessage([&] { (void)storage.readInt("font_size_multiplier"); }).contains("text"));
        QVERIFY(thrownMessage([&] { (void)storage.readText("mainDBVersion"); }).contains("number"));
    }

    void corruptFileIsMovedAside()
    {
        TestEnvironment env;
        const QString path = env.home() + "/settings.json";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("{\"app-mainDBVersion\": 4,");
        }
        StorageService storage(path);
        await(storage.initialize());
        QCOMPARE(storage.readInt("mainDBVersion", 1), std::optional<qint64>(1));
        const QStringList aside = QDir(env.home()).entryList({"settings.json.broken-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile kept(env.home() + "/" + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("{\"app-mainDBVersion\": 4,"));
        // The store works again and writes a fresh file.
        await(storage.write("mainDBVersion", qint64(2)));
        StorageService reopened(path);
        await(reopened.initialize());
        QCOMPARE(reopened.readInt("mainDBVersion"), std::optional<qint64>(2));
    }
};

QTEST_GUILESS_MAIN(StorageServiceTest)
#include "storage_service_test.moc"
