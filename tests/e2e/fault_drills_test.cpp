// The built program against a misbehaving backend, recitation server and damaged files: it keeps
// running (or fails the quiet way it should, with the loading indicator) and loses nothing.
#include "journey_support.h"

#include "support/mp3_fixture.h"

#include <QCryptographicHash>
#include <QTest>

namespace {
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

QByteArray shippedDatabase()
{
    QFile file(qEnvironmentVariable("MIRVALE_DATA_DIR") + QStringLiteral("/assets/databases/main.db"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
} // namespace

class FaultDrillsTest : public QObject
{
    Q_OBJECT

    static void startAndRead(ProgramSession &program, int timeoutMs = 30000)
    {
        QString why;
        QVERIFY2(program.start(&why), qPrintable(why));
        QVERIFY2(program.waitForItem(QStringLiteral("rangeDetails"), timeoutMs), program.log().constData());
    }

    static void closeCleanly(ProgramSession &program)
    {
        const std::optional<int> code = program.close();
        QVERIFY2(code.has_value(), program.log().constData());
        QCOMPARE(*code, 0);
    }

private slots:
    // A backend that fails the version check or the download: the start goes on with the shipped
    // content, the stored version stays 2 and no download is left behind.
    void backendFaults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("startTimeoutMs");
        QTest::newRow("connection reset") << int(LocalBackend::Fault::ResetConnection) << 30000;
        // The version check gives up after its bound (15 s); the backend answers only after 40 s.
        QTest::newRow("answer past the bound") << int(LocalBackend::Fault::SlowAnswer) << 40000;
        QTest::newRow("download cut off") << int(LocalBackend::Fault::TruncatedDownload) << 30000;
        QTest::newRow("download not a database") << int(LocalBackend::Fault::NotADatabase) << 30000;
    }
    void backendFaults()
    {
        QFETCH(int, fault);
        QFETCH(int, startTimeoutMs);
        Journey journey;
        const QString offeredSubject = QStringLiteral("不应出现的主题");
        journey.backend.offer(3, changedDatabase(journey.home.home(), offeredSubject));
        journey.backend.setSlowAnswerDelayMs(40000);
        journey.backend.setFault(LocalBackend::Fault(fault));
        ProgramSession program(journey.options());
        startAndRead(program, startTimeoutMs);
        QCOMPARE(journey.settings().value("app-mainDBVersion").toInteger(), 2);
        QVERIFY(plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text"))) != offeredSubject);
        QVERIFY(!QFile::exists(journey.home.home() + QStringLiteral("/Documents/tmp/main.db")));
        const bool downloadFault = fault == int(LocalBackend::Fault::TruncatedDownload) || fault == int(LocalBackend::Fault::NotADatabase);
        QCOMPARE(journey.backend.downloads(), downloadFault ? 1 : 0);
        closeCleanly(program);
    }

    // A content file that cannot be read: the chapter keeps its loading indicator, the program stays
    // up and closes normally, and the file is left exactly as it was.
    void unreadableContentFile_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("not a database") << QByteArray("not a database");
        QTest::newRow("foreign user_version") << QByteArray("user_version");
    }
    void unreadableContentFile()
    {
        QFETCH(QByteArray, damage);
        Journey journey;
        {
            // A first run provisions the file and the stored version.
            ProgramSession program(journey.options());
            startAndRead(program);
            closeCleanly(program);
        }
        QByteArray bytes = shippedDatabase();
        if (damage == "not a database")
            bytes = QByteArray(8192, '\x5a');
        else
            bytes.replace(60, 4, QByteArray::fromHex("00000063")); // user_version 99 in the SQLite header
        QVERIFY(writeFile(journey.mainDb(), bytes));
        const QByteArray before = digestOf(journey.mainDb());

        ProgramSession program(journey.options());
        QString why;
        QVERIFY2(program.start(&why), qPrintable(why));
        QVERIFY(program.waitForItem(QStringLiteral("chapterScreen"), 30000));
        QVERIFY(program.waitForItem(QStringLiteral("dotsLoading")));
        QTest::qWait(2000);
        QVERIFY(program.isRunning());
        QVERIFY(!program.has(QStringLiteral("rangeDetails")));
        QVERIFY(program.has(QStringLiteral("dotsLoading")));
        QVERIFY(!program.screenshot(QStringLiteral("drill_unreadable_content.png")).isEmpty());
        closeCleanly(program);
        QCOMPARE(digestOf(journey.mainDb()), before);
    }

    // A settings file that is not JSON is kept aside, the program starts afresh and writes a good one.
    void settingsNotJson()
    {
        Journey journey;
        {
            ProgramSession program(journey.options());
            startAndRead(program);
            closeCleanly(program);
        }
        const QString settings = journey.settingsFile();
        QVERIFY(!settings.isEmpty());
        QVERIFY(writeFile(settings, "{\"app-mainDBVersion\": 2, oops"));

        ProgramSession program(journey.options());
        startAndRead(program);
        closeCleanly(program);
        const QStringList aside = QFileInfo(settings).dir().entryList({QStringLiteral("settings.json.broken-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(QFileInfo(settings).dir().filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("{\"app-mainDBVersion\": 2, oops"));
        QCOMPARE(journey.settings().value("app-mainDBVersion").toInteger(), 2);
    }

    // A recitation server that is down: pressing play tells the reader and the program reads on.
    void recitationServerDown()
    {
        Journey journey(makeMp3(0.5, 440, QDir::tempPath()));
        journey.backend.setRecitationDown(true);
        ProgramSession program(journey.options());
        startAndRead(program);
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("toast"), QStringLiteral("text")).toString()
                   == QStringLiteral("无法连接服务器，请检查网络后重试");
        }));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("playIcon")); }));
        QVERIFY(!journey.backend.audioRequests().isEmpty());

        // Back up: the same verse is tried again and plays.
        journey.backend.setRecitationDown(false);
        const qsizetype asked = journey.backend.audioRequests().size();
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("stopIcon")); }));
        QVERIFY(program.waitUntil([&] { return journey.backend.audioRequests().size() > asked; }));
        QCOMPARE(journey.backend.audioRequests().at(asked), QStringLiteral("001001"));
        QVERIFY(program.isRunning());
        closeCleanly(program);
    }
};

QTEST_MAIN(FaultDrillsTest)
#include "fault_drills_test.moc"
