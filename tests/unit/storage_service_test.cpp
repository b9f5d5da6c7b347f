/*
 * Checks a settings store that keeps integers and texts in one JSON file and falls back to
 * defaults when a value or the whole file is unusable. A test gets its own home folder, may put a
 * file or an obstacle at the settings path, and awaits initialize() before it reads or writes.
 * Reads answer from memory, which a write changes at once, while the task of the write reports how
 * saving to disk went. To see what really reached the disk, tests open a second store on the same
 * path.
 */
#include "core/services/storage_service.h"
#include "support/coro_test.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <sys/stat.h>

using namespace mirvale;

namespace {
// Creates or empties the file, but the folder must already exist. The file is closed when the
// function returns, so the bytes are there for a store opened next.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

// Each slot makes its own TestEnvironment and works below its home folder, so no settings pass
// from one test or data row to the next.
class StorageServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void roundTripsIntegersAndTexts()
    {
        TestEnvironment env;
        // The config folder isn't there yet, so the store has to make it before it can save.
        const QString path = env.home() + "/config/settings.json";
        {
            StorageService storage(path);
            await(storage.initialize());
            // A missing key gives the default when one is passed, and nullopt when none is, as the
            // next check shows.
            QCOMPARE(storage.readInt("mainDBVersion", 1), std::optional<qint64>(1));
            QCOMPARE(storage.readText("font_size_multiplier"), std::nullopt);
            await(storage.write("mainDBVersion", qint64(6)));
            await(storage.write("font_size_multiplier", QStringLiteral("1.4")));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        // Reads the raw bytes to fix the file format: keys carry the prefix "app-", integers are
        // bare numbers and texts are quoted. Changing the prefix would make the values in existing
        // files unfindable.
        QVERIFY(onDisk.contains("\"app-mainDBVersion\": 6"));
        QVERIFY(onDisk.contains("\"app-font_size_multiplier\": \"1.4\""));

        StorageService reopened(path);
        await(reopened.initialize());
        QCOMPARE(reopened.readInt("mainDBVersion", 1), std::optional<qint64>(6));
        QCOMPARE(reopened.readText("font_size_multiplier"), std::optional<QString>("1.4"));
    }

    // Writes nobody waits for: each is read back at once, and the store, gone right after them, has
    // written the last of each key.
    void writesNotAwaitedReachTheFileInOrder()
    {
        TestEnvironment env;
        const QString path = env.home() + "/config/settings.json";
        {
            StorageService storage(path);
            await(storage.initialize());
            // The 100 returned tasks are dropped at once, so a write has to carry on without
            // anyone holding its task.
            for (qint64 version = 1; version <= 50; ++version) {
                (void)storage.write("mainDBVersion", version);
                (void)storage.write("font_size_multiplier", QString::number(version));
                // Passes only if write() changes the memory before it returns, since nothing here
                // waits for the disk.
                QCOMPARE(storage.readInt("mainDBVersion"), std::optional<qint64>(version));
            }
        }
        StorageService reopened(path);
        await(reopened.initialize());
        // Both keys must hold round 50. An older write finishing last would leave a smaller number
        // here.
        QCOMPARE(reopened.readInt("mainDBVersion"), std::optional<qint64>(50));
        QCOMPARE(reopened.readText("font_size_multiplier"), std::optional<QString>("50"));
    }

    // A write awaited by a caller that goes on with the store: the store is closed before the answer
    // arrives. The value is on disk and the caller's chain ends with an error instead of going on
    // with the store that is gone.
    void aWriteOutlivingItsStoreEndsTheChain()
    {
        TestEnvironment env;
        const QString path = env.home() + "/config/settings.json";
        // Held by pointer so that the store can be destroyed while the task of its write is still
        // in hand.
        auto storage = std::make_unique<StorageService>(path);
        await(storage->initialize());
        QCoro::Task<> pending = storage->write("mainDBVersion", qint64(9));
        storage.reset();
        // The error speaks of the store, not of the data: the value 9 is still found by the store
        // opened next. A caller must not take this error to mean that nothing was saved.
        QVERIFY(thrownMessage([&] { await(std::move(pending)); }).contains("closed"));
        StorageService reopened(path);
        await(reopened.initialize());
        QCOMPARE(reopened.readInt("mainDBVersion"), std::optional<qint64>(9));
    }

    // Integers are read back only when exact; anything else is absent (the default), with one warning,
    // and nothing throws.
    void readsOnlyExactIntegers_data()
    {
        QTest::addColumn<QByteArray>("stored"); // the value as JSON text
        QTest::addColumn<bool>("exact");
        // Used by the exact rows alone. The others carry 0, while the test expects the default 1
        // for them.
        QTest::addColumn<qint64>("value");
        QTest::newRow("2") << QByteArray("2") << true << qint64(2);
        QTest::newRow("0") << QByteArray("0") << true << qint64(0);
        QTest::newRow("-1") << QByteArray("-1") << true << qint64(-1);
        // What counts is the value, not the spelling: 2.0 is whole and is accepted, while 1.5 is
        // not.
        QTest::newRow("2.0") << QByteArray("2.0") << true << qint64(2);
        QTest::newRow("2^53") << QByteArray("9007199254740992") << true << qint64(9007199254740992);
        QTest::newRow("-2^53") << QByteArray("-9007199254740992") << true << qint64(-9007199254740992);
        // A double can't hold this number and rounds it to 9007199254740992, the accepted row
        // above. A check made after converting to double would therefore let it through with the
        // wrong value.
        QTest::newRow("2^53+1") << QByteArray("9007199254740993") << false << qint64(0);
        QTest::newRow("-2^53-1") << QByteArray("-9007199254740993") << false << qint64(0);
        // Fits a qint64 but lies beyond 2^53, so it is refused as well: the accepted range ends at
        // 2^53 on both sides.
        QTest::newRow("largest qint64") << QByteArray("9223372036854775807") << false << qint64(0);
        QTest::newRow("smallest qint64") << QByteArray("-9223372036854775808") << false << qint64(0);
        QTest::newRow("past qint64") << QByteArray("9223372036854775808") << false << qint64(0);
        QTest::newRow("1e308") << QByteArray("1e308") << false << qint64(0);
        QTest::newRow("1.5") << QByteArray("1.5") << false << qint64(0);
        QTest::newRow("text") << QByteArray("\"x\"") << false << qint64(0);
        // Text is never converted to a number, even when it consists of digits.
        QTest::newRow("digits as text") << QByteArray("\"3\"") << false << qint64(0);
        QTest::newRow("nan as text") << QByteArray("\"nan\"") << false << qint64(0);
        QTest::newRow("boolean") << QByteArray("true") << false << qint64(0);
        QTest::newRow("null") << QByteArray("null") << false << qint64(0);
        QTest::newRow("array") << QByteArray("[3]") << false << qint64(0);
        QTest::newRow("object") << QByteArray("{}") << false << qint64(0);
    }
    void readsOnlyExactIntegers()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, exact);
        QFETCH(qint64, value);
        TestEnvironment env;
        const QString path = env.home() + "/settings.json";
        writeFile(path, "{\"app-mainDBVersion\": " + stored + "}");
        StorageService storage(path);
        await(storage.initialize());
        // Set after initialize(), so it applies to the read. For a bad value, ignoreMessage()
        // takes up one matching warning and fails the test if none comes; a second warning would
        // hit this rule. Together they demand exactly one.
        QTest::failOnWarning(QRegularExpression(".*"));
        if (!exact)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Setting mainDBVersion holds .*using the default"));
        QCOMPARE(storage.readInt("mainDBVersion", 1), std::optional<qint64>(exact ? value : 1));
        // The file was parsed, so it stays where it is.
        QVERIFY(QFile::exists(path));
    }

    void readsOnlyTexts_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("isText");
        QTest::newRow("text") << QByteArray("\"1.4\"") << true;
        // An empty text is a stored value, not a missing one, so it must come back as "" and not
        // as the fallback.
        QTest::newRow("empty text") << QByteArray("\"\"") << true;
        // The bare number 1.4 looks like the accepted text but is not converted; the quotes in the
        // file decide.
        QTest::newRow("number") << QByteArray("1.4") << false;
        QTest::newRow("1e308") << QByteArray("1e308") << false;
        QTest::newRow("boolean") << QByteArray("false") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("array") << QByteArray("[\"1.4\"]") << false;
    }
    void readsOnlyTexts()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, isText);
        TestEnvironment env;
        const QString path = env.home() + "/settings.json";
        writeFile(path, "{\"app-font_size_multiplier\": " + stored + "}");
        StorageService storage(path);
        await(storage.initialize());
        QTest::failOnWarning(QRegularExpression(".*"));
        if (!isText)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^Setting font_size_multiplier holds .*using the default"));
        const std::optional<QString> read = storage.readText("font_size_multiplier", QStringLiteral("fallback"));
        // The stored value is wrapped in a list so that it can be parsed as a JSON document: "1.4"
        // in quotes becomes ["1.4"], whose first item is the text 1.4.
        QCOMPARE(read,
                 std::optional<QString>(isText ? QJsonDocument::fromJson("[" + stored + "]").array().at(0).toString()
                                               : QStringLiteral("fallback")));
    }

    // A settings folder that cannot be made (a file stands in its way): the write fails with a warning
    // and the store keeps working in memory.
    void unwritableFolderFailsTheWriteOnly()
    {
        TestEnvironment env;
        // A file named config makes creating the folder fail for any user, whereas removed
        // permissions wouldn't stop root.
        writeFile(env.home() + "/config", "a file, not a folder");
        StorageService storage(env.home() + "/config/settings.json");
        await(storage.initialize());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cannot write settings file"));
        // The failure reaches the caller that awaits the write, besides the warning in the log.
        QVERIFY(thrownMessage([&] { await(storage.write("mainDBVersion", qint64(5))); }).contains("cannot write"));
        // The new value isn't rolled back: memory holds 5 although nothing was saved.
        QCOMPARE(storage.readInt("mainDBVersion"), std::optional<qint64>(5));
    }

    // What stands at the settings path and cannot be read as settings is moved aside (a link itself,
    // never what it names), the start goes on with the defaults and the next write makes a fresh file.
    void unreadableSettingsAreMovedAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content"); // what the moved-aside file still holds, for files
        QTest::newRow("not JSON") << "file" << QByteArray("{\"app-mainDBVersion\": 4,");
        QTest::newRow("a JSON list") << "file" << QByteArray("[4]");
        // Well-formed JSON that is refused for its size alone: the x's already fill the limit, and
        // the keys and braces take it over.
        QTest::newRow("larger than any settings")
            << "file"
            << "{\"app-mainDBVersion\": 4, \"app-x\": \"" + QByteArray(StorageService::kMaxFileBytes, 'x') + "\"}";
        QTest::newRow("a folder") << "folder" << QByteArray();
        // Opening a FIFO for reading normally blocks until something writes to it, and /dev/zero
        // in the next row never ends. The store has to recognize both before it tries to read them
        // whole.
        QTest::newRow("a FIFO") << "fifo" << QByteArray();
        QTest::newRow("a link to a device") << "device link" << QByteArray();
        QTest::newRow("a link to nothing") << "dangling link" << QByteArray();
    }
    void unreadableSettingsAreMovedAside()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        TestEnvironment env;
        const QString path = env.home() + "/settings.json";
        if (kind == "file")
            writeFile(path, content);
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path + "/inner"));
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == "device link")
            QVERIFY(QFile::link("/dev/zero", path));
        else
            QVERIFY(QFile::link(env.home() + "/gone", path));

        StorageService storage(path);
        // Registered before initialize(), because that is where the move and its warning happen.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Settings file .* moved it to "));
        await(storage.initialize());
        // Two of the broken files contain a 4 for this key, but nothing is rescued from a refused
        // file, so the default 1 is returned.
        QCOMPARE(storage.readInt("mainDBVersion", 1), std::optional<qint64>(1));
        // QDir::System is needed because QDir counts FIFOs and broken links as system entries and
        // would leave them out otherwise.
        const QStringList aside =
            QDir(env.home()).entryList({"settings.json.broken-*"}, QDir::AllEntries | QDir::System | QDir::Hidden);
        QCOMPARE(aside.size(), 1);
        const QFileInfo kept(env.home() + "/" + aside.first());
        // The FIFO and the link to nothing have no branch of their own; for them the single entry
        // found under the new name is the check.
        if (kind == "file") {
            QFile file(kept.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), content);
        } else if (kind == "folder") {
            QVERIFY(QFileInfo(kept.filePath() + "/inner").isDir());
        } else if (kind == "device link") {
            // The moved entry is still a link to the same target, so the link was renamed and the
            // device left alone.
            QCOMPARE(kept.symLinkTarget(), QString("/dev/zero"));
        }
        // The store works again and writes a fresh file.
        await(storage.write("mainDBVersion", qint64(2)));
        StorageService reopened(path);
        await(reopened.initialize());
        QCOMPARE(reopened.readInt("mainDBVersion"), std::optional<qint64>(2));
    }
};

// Runs the tests with a core application and no GUI, which is enough for awaiting tasks. The moc
// output follows because the test class is defined in this source file.
QTEST_GUILESS_MAIN(StorageServiceTest)
#include "storage_service_test.moc"
