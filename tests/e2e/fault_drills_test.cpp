// The built program against a misbehaving backend, recitation server and damaged files: it keeps
// running (or fails the quiet way it should, with the loading indicator) and loses nothing.
#include "journey_support.h"

#include "support/mp3_fixture.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

namespace {
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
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
        const QStringList partial =
            QDir(journey.home.home() + QStringLiteral("/Documents")).entryList({QStringLiteral("main.db.*.part")});
        QCOMPARE(partial, QStringList{});
        const bool downloadFault =
            fault == int(LocalBackend::Fault::TruncatedDownload) || fault == int(LocalBackend::Fault::NotADatabase);
        QCOMPARE(journey.backend.downloads(), downloadFault ? 1 : 0);
        closeCleanly(program);
    }

    // A content file that cannot be read, or is gone: the next start puts the shipped file in its
    // place and shows chapter 1 from it.
    void unreadableContentFileIsReplaced_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("not a database") << QByteArray("not a database");
        QTest::newRow("foreign user_version") << QByteArray("user_version");
        QTest::newRow("deleted") << QByteArray("deleted");
        // Found by the integrity check only: every table and its first rows still read.
        QTest::newRow("256 KB zeroed in the middle") << QByteArray("zeroed");
    }
    void unreadableContentFileIsReplaced()
    {
        QFETCH(QByteArray, damage);
        Journey journey;
        {
            // A first run provisions the file and the stored version.
            ProgramSession program(journey.options());
            startAndRead(program);
            closeCleanly(program);
        }
        const QByteArray provisioned = digestOf(journey.mainDb());
        QByteArray bytes = shippedDatabase();
        if (damage == "deleted")
            QVERIFY(QFile::remove(journey.mainDb()));
        else if (damage == "zeroed") {
            QFile file(journey.mainDb());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(file.size() / 2 / 4096 * 4096));
            QCOMPARE(file.write(QByteArray(256 * 1024, '\0')), qint64(256 * 1024));
        } else if (damage == "not a database")
            QVERIFY(writeFile(journey.mainDb(), QByteArray(8192, '\x5a')));
        else
            QVERIFY(
                writeFile(journey.mainDb(), bytes.replace(60, 4, QByteArray::fromHex("00000063")))); // user_version 99

        ProgramSession program(journey.options());
        startAndRead(program);
        QVERIFY(!program.screenshot(QStringLiteral("drill_unreadable_content.png")).isEmpty());
        closeCleanly(program);
        QCOMPARE(digestOf(journey.mainDb()), provisioned);
        QCOMPARE(journey.settings().value("app-mainDBVersion").toInteger(), 2);
    }

    // The program killed while it downloads an update: the next start finds no partial file or lock in
    // its way, downloads again and shows the update.
    void killedWhileDownloading()
    {
        Journey journey;
        {
            ProgramSession program(journey.options());
            startAndRead(program);
            closeCleanly(program);
        }
        const QString offeredSubject = QStringLiteral("更新后的主题");
        journey.backend.offer(3, changedDatabase(journey.home.home(), offeredSubject));
        journey.backend.setFault(LocalBackend::Fault::DripDownload);
        const QDir documents(QFileInfo(journey.mainDb()).path());
        {
            ProgramSession program(journey.options());
            QString why;
            QVERIFY2(program.start(&why), qPrintable(why));
            QVERIFY2(ProgramSession::waitUntil([&] { return journey.backend.downloads() == 1; }, 30000),
                     program.log().constData());
            QTest::qWait(1500); // a few bytes in
            QVERIFY(program.isRunning());
            QCOMPARE(::kill(pid_t(program.pid()), SIGKILL), 0);
            QVERIFY(ProgramSession::waitUntil([&] { return !program.isRunning(); }));
        }

        journey.backend.setFault(LocalBackend::Fault::None);
        ProgramSession program(journey.options());
        startAndRead(program);
        QCOMPARE(plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text"))), offeredSubject);
        // The replaced file went once a chapter had been read from the new one; nothing else is left.
        QCOMPARE(documents.entryList(QDir::Files), QStringList{QStringLiteral("main.db")});
        QCOMPARE(journey.settings().value("app-mainDBVersion").toInteger(), 3);
        closeCleanly(program);
    }

    // The bookmarks sheet's import opens Qt's QML file dialog in the built program; where the dialog's
    // implementation cannot be made (its folder model missing, here shadowed by a module that does not
    // load), the sheet shows no export or import and the program keeps running.
    void bookmarkFileDialog_data()
    {
        QTest::addColumn<bool>("folderModelLoads");
        QTest::newRow("dialog complete") << true;
        QTest::newRow("folder model missing") << false;
    }
    void bookmarkFileDialog()
    {
        QFETCH(bool, folderModelLoads);
        Journey journey;
        ProgramSession::Options options = journey.options();
        QTemporaryDir imports;
        if (!folderModelLoads) {
            QVERIFY(writeFile(imports.filePath(QStringLiteral("Qt/labs/folderlistmodel/qmldir")),
                              "module Qt.labs.folderlistmodel\nplugin mirvalenosuchplugin\n"));
            options.environment << QStringLiteral("QML_IMPORT_PATH=") + imports.path();
        }
        ProgramSession program(options);
        startOnChapterOne(program);
        QVERIFY(program.click(QStringLiteral("moreMenuButton")));
        QVERIFY(program.waitForItem(QStringLiteral("moreMenuEntry10")));
        QVERIFY(program.click(QStringLiteral("moreMenuEntry10")));
        QVERIFY2(program.waitForItem(QStringLiteral("bookmarksClose")), program.log().constData());
        program.settledItem(QStringLiteral("bookmarksClose"));
        if (folderModelLoads) {
            QVERIFY(program.click(QStringLiteral("bookmarksImport")));
            QVERIFY2(program.waitForItem(QStringLiteral("fileDialogListView")), program.log().constData());
            QVERIFY(!program.screenshot(QStringLiteral("bookmark_import_dialog.png")).isEmpty());
        } else {
            QVERIFY(!program.has(QStringLiteral("bookmarksImport")));
            QVERIFY(!program.has(QStringLiteral("bookmarksExport")));
        }
        QVERIFY(program.isRunning());
        closeCleanly(program);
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

    // Something at the settings path that is not a file: the program starts, shows chapter 1, keeps
    // that thing aside and writes a settings file of its own.
    void settingsPathThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a link to a device") << "device link";
    }
    void settingsPathThatIsNoFile()
    {
        QFETCH(QString, kind);
        Journey journey;
        const QString folder = journey.home.home() + QStringLiteral("/config/Mirvale/Mirvale");
        const QString file = folder + QStringLiteral("/settings.json");
        QVERIFY(QDir().mkpath(folder));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(file));
        else if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));

        ProgramSession program(journey.options());
        startAndRead(program);
        QCOMPARE(program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt(), 1);
        QVERIFY(QFileInfo(file).isFile() && !QFileInfo(file).isSymLink());
        QCOMPARE(journey.settings().value("app-mainDBVersion").toInteger(), 2);
        QCOMPARE(
            QDir(folder).entryList({QStringLiteral("settings.json.broken-*")}, QDir::AllEntries | QDir::System).size(),
            1);
        closeCleanly(program);
    }

    // A settings file that parses but holds values no option has, or a settings folder that cannot be
    // made: the program starts with the defaults, shows chapter 1 and keeps the values it did not take.
    void settingsThatCannotStopAStart_data()
    {
        QTest::addColumn<QByteArray>("settings"); // empty: a file stands where the settings folder goes
        QTest::newRow("multiplier 1e308") << QByteArray(R"({"app-font_size_multiplier": "1e308"})");
        QTest::newRow("multiplier nan") << QByteArray(R"({"app-font_size_multiplier": "nan"})");
        QTest::newRow("multiplier inf") << QByteArray(R"({"app-font_size_multiplier": "inf"})");
        QTest::newRow("multiplier -1") << QByteArray(R"({"app-font_size_multiplier": "-1"})");
        QTest::newRow("multiplier a number") << QByteArray(R"({"app-font_size_multiplier": 1e308})");
        QTest::newRow("version largest qint64")
            << QByteArray(R"({"app-mainDBVersion": 9223372036854775807, "app-font_size_multiplier": "x"})");
        QTest::newRow("version 2^53+1") << QByteArray(R"({"app-mainDBVersion": 9007199254740993})");
        QTest::newRow("version 1.5") << QByteArray(R"({"app-mainDBVersion": 1.5})");
        QTest::newRow("version a text") << QByteArray(R"({"app-mainDBVersion": "x"})");
        QTest::newRow("settings folder blocked") << QByteArray();
    }
    void settingsThatCannotStopAStart()
    {
        QFETCH(QByteArray, settings);
        Journey journey;
        const QString folder = journey.home.home() + QStringLiteral("/config/Mirvale/Mirvale");
        const QString file = folder + QStringLiteral("/settings.json");
        if (settings.isEmpty())
            QVERIFY(writeFile(folder, "a file, not a folder"));
        else
            QVERIFY(writeFile(file, settings));

        ProgramSession program(journey.options());
        startAndRead(program);
        QCOMPARE(program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt(), 1);
        QVERIFY(program.isRunning());
        if (settings.isEmpty()) {
            QVERIFY(QFileInfo(folder).isFile());
            QVERIFY(program.log().contains("cannot write settings file"));
        } else {
            // The program read this very file, stored the version it provisioned and dropped nothing.
            QCOMPARE(journey.settingsFile(), file);
            QCOMPARE(journey.settings().value("app-mainDBVersion").toInteger(), 2);
            const QJsonObject before = QJsonDocument::fromJson(settings).object();
            if (before.contains(QStringLiteral("app-font_size_multiplier")))
                QVERIFY(journey.settings().value("app-font_size_multiplier")
                        == before.value("app-font_size_multiplier"));
            // The size is read in its own step, which may end after the first card is drawn.
            QVERIFY(program.waitUntil([&] { return program.log().contains("using the default"); }, 10000));
        }
        closeCleanly(program);
    }

    // A second start while the program runs: it hands over to the running one and ends with 0; the
    // first keeps running, comes to the front and still closes normally.
    void secondStartHandsOverToTheRunningOne()
    {
        Journey journey;
        ProgramSession::Options options = journey.options();
        options.environment << QStringLiteral("QT_LOGGING_RULES=mirvale.host.debug=true");
        ProgramSession first(options);
        startAndRead(first);

        QProcess second;
        second.setProcessEnvironment(first.environment());
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(QStringLiteral(MIRVALE_PROGRAM), {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.readAll().contains("another copy is running; asked it to come to the front"), "second start");

        QVERIFY(ProgramSession::waitUntil([&] { return first.log().contains("window brought to the front"); }));
        QVERIFY(first.isRunning());
        QVERIFY(first.has(QStringLiteral("rangeDetails")));
        closeCleanly(first);
    }

    // Programs with different settings folders run side by side even when they share a temporary
    // folder; a socket left by a killed program does not stop the next start.
    void instancesAreKeptApartBySettingsFolder()
    {
        QTemporaryDir shared;
        QVERIFY(shared.isValid());
        const QString sharedTemp = QStringLiteral("TMPDIR=") + shared.path();
        Journey one;
        ProgramSession::Options firstOptions = one.options();
        firstOptions.environment << sharedTemp;
        {
            ProgramSession killed(firstOptions);
            startAndRead(killed);
        } // killed without a chance to clean up
        // The socket it left, in the user's own folder there.
        QVERIFY(QDirIterator(shared.path(), {QStringLiteral("mirvale-*")}, QDir::System, QDirIterator::Subdirectories)
                    .hasNext());
        ProgramSession first(firstOptions);
        startAndRead(first);

        Journey two;
        ProgramSession::Options secondOptions = two.options();
        secondOptions.environment << sharedTemp;
        ProgramSession second(secondOptions);
        startAndRead(second);
        QVERIFY(first.isRunning());
        QVERIFY(second.isRunning());
        closeCleanly(second);
        closeCleanly(first);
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

        // Back up: play starts the range again and it plays.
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
