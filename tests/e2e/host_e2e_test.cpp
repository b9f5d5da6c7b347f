// The built program, started as a user would start it, on the Xvfb display: its window, its exit codes,
// and the installed bundle run from a copied folder.
#include "support/test_environment.h"
#include "x11_probe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The opacity property holds a 32-bit number, and all bits set means fully opaque.
constexpr std::uint32_t kOpaque = 0xFFFFFFFF;
// In milliseconds. runUntilClosed spends it separately on waiting for the window and on waiting
// for full opacity.
constexpr int kStartTimeout = 30000;
const QByteArray kTitle = "Mirvale";

// A loopback port with nothing listening: the program's backend requests fail at once.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The number has to be read before close(), because a
    // server that no longer listens reports port 0.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// The `extra` entries have the form NAME=value and are applied last, so they win over what is set
// here.
QProcessEnvironment programEnvironment(const QStringList &extra = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(); // HOME from TestEnvironment
    const QString backend = QStringLiteral("http://127.0.0.1:%1").arg(closedPort());
    environment.insert(QStringLiteral("MIRVALE_BACKEND_URL"), backend + QStringLiteral("/api"));
    environment.insert(QStringLiteral("MIRVALE_RECITATION_URL"), backend + QStringLiteral("/audio/"));
    // The program must find its data folder by itself.
    environment.remove(QStringLiteral("MIRVALE_DATA_DIR"));
    // Switches on the debug output of the host's logging category. runUntilClosed follows the
    // start through messages on standard error.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("mirvale.host.debug=true"));
    // Splits at the first equals sign alone: "QT_SCALE_FACTOR=1.25" gives the name and "1.25",
    // while "A=b=c" would give "A" and "b=c".
    for (const QString &pair : extra)
        environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    return environment;
}

bool copyProgram(const QString &to)
{
    // QFile::copy does not overwrite, so `to` must not exist yet. The permissions are taken from
    // the built program so that the copy can be executed.
    return QFile::copy(QStringLiteral(MIRVALE_PROGRAM), to)
        && QFile::setPermissions(to, QFile::permissions(QStringLiteral(MIRVALE_PROGRAM)));
}

// The shared Xvfb now and then refuses a new connection; Qt then gives up before any of the program's
// own code runs. Such a start is tried again rather than counted against the program.
bool refusedByTheDisplay(const QByteArray &output) { return output.contains("could not connect to display"); }

// Returns the exit code, or -1 when the program did not start, ran out of time or crashed. Callers
// compare with 0, so those cases fail like an ordinary error code.
int run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // On this path `output` keeps its old value, and the QProcess destructor kills a program that
    // is still running.
    if (!process.waitForFinished(240000))
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
} // namespace

// QTest runs initTestCase first and pairs a test with its rows by the _data suffix. The tests that
// expect a window share runUntilClosed; the one for a failed start has its own start loop, since
// there the program has to end by itself.
class HostEndToEndTest : public QObject
{
    Q_OBJECT
private:
    // Starts the program, waits for its window to be revealed, checks its size and closes it.
    // With `fitsTheScreen`, the window must also lie centred on the screen, wholly inside it, and let
    // itself be made no smaller than fits there.
    void runUntilClosed(const QString &program, const QStringList &environment, QSize expectedSize,
                        const QByteArray &expectedPlacement, int lingerMs = 0, bool fitsTheScreen = false)
    {
        QProcess process;
        // A failing QVERIFY or QCOMPARE returns from this function at once, and the guard then
        // stops the program so that it does not outlive the test. Declared after `process`, it
        // runs while that object still exists. After a clean close it finds nothing to do.
        auto stopOnFailure = qScopeGuard([&] {
            if (process.state() != QProcess::NotRunning) {
                process.kill();
                process.waitForFinished();
            }
        });
        X11Probe &probe = m_probe;
        std::optional<std::uint32_t> window;
        // Reading standard error empties it, so the text of a start that ended early is kept here
        // for the failure message below.
        QByteArray early;
        for (int attempt = 0; attempt < 3 && !window; ++attempt) {
            // Built anew on each attempt, which also picks a new closed port.
            process.setProcessEnvironment(programEnvironment(environment));
            // Nothing below refers to these arguments again: the program has to start normally
            // with them present, one of them outside ASCII.
            process.start(program, {QStringLiteral("--an-argument"), QStringLiteral("参数")});
            QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
            (void)QTest::qWaitFor(
                [&] {
                    // Matching both process id and title keeps windows of other programs on the
                    // shared display out. The wait also ends when the process is gone, so a crash
                    // does not cost the full timeout.
                    window = probe.findMappedWindow(process.processId(), kTitle);
                    return window || process.state() == QProcess::NotRunning;
                },
                kStartTimeout);
            // A program that is still running without a window has used up its time. It is not
            // started again, and the failure below reports it as running.
            if (window || process.state() != QProcess::NotRunning)
                break;
            early = process.readAllStandardError();
            if (!refusedByTheDisplay(early))
                break;
            qWarning("the display refused the program's connection; starting it again");
        }
        // Past this check `window` holds a value, which the dereferences below rely on.
        if (!window)
            QFAIL(qPrintable(
                QStringLiteral("no window; the program is %1, exit code %2; it wrote:\n%3")
                    .arg(process.state() == QProcess::NotRunning ? QStringLiteral("gone") : QStringLiteral("running"))
                    .arg(process.exitCode())
                    .arg(QString::fromLocal8Bit(early + process.readAllStandardError()))));
        // The window is mapped while still transparent, so being found is not enough; the opacity
        // is polled until the window is revealed.
        QTRY_COMPARE_WITH_TIMEOUT(probe.cardinal(*window, "_NET_WM_WINDOW_OPACITY"),
                                  std::optional<std::uint32_t>(kOpaque), kStartTimeout);
        // The program's icon (48 × 48 first).
        QCOMPARE(probe.cardinal(*window, "_NET_WM_ICON"), std::optional<std::uint32_t>(48));
        // The application sizes the window as soon as it starts; the host placed it first.
        QTRY_COMPARE_WITH_TIMEOUT(probe.geometry(*window).value_or(QRect()).size(), expectedSize, 10000);
        if (fitsTheScreen) {
            const QRect screen(QPoint(0, 0), probe.screenSize());
            const QRect placed = probe.geometry(*window).value_or(QRect());
            QVERIFY2(screen.contains(placed),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(placed.x())
                                    .arg(placed.y())
                                    .arg(placed.width())
                                    .arg(placed.height())));
            // For a 1536 × 1080 window at 192,0 the horizontal centre is (192 + 1727) / 2 = 959 in
            // whole numbers, the same as (0 + 1919) / 2 for a screen 1920 wide.
            QCOMPARE(placed.center(), screen.center());
            const std::optional<QSize> minimum = probe.minimumSize(*window);
            QVERIFY(minimum);
            QVERIFY2(minimum->width() <= screen.width() && minimum->height() <= screen.height(),
                     qPrintable(QStringLiteral("minimum %1x%2").arg(minimum->width()).arg(minimum->height())));
        }

        QByteArray log;
        // The macro evaluates this expression repeatedly. Each pass appends what has arrived since
        // the last one, so the search covers the whole log even when a message comes in pieces.
        QTRY_VERIFY_WITH_TIMEOUT((log += process.readAllStandardError()).contains("window revealed"), 10000);
        const qsizetype placed = log.indexOf(expectedPlacement);
        const qsizetype shown = log.indexOf("window shown, transparent until the first frame");
        const qsizetype frame = log.indexOf("first frame presented");
        const qsizetype revealed = log.indexOf("window revealed");
        // indexOf gives -1 for a missing message. The first test rules that out for the placement,
        // and each later position must exceed the one before, so a missing message fails just like
        // one out of order.
        QVERIFY2(placed >= 0 && shown > placed && frame > shown && revealed > frame, log.constData());

        if (lingerMs > 0)
            QTest::qWait(lingerMs);
        // This only asks the window to close; the program then has to end by itself within 20
        // seconds.
        probe.requestClose(*window);
        QVERIFY(process.waitForFinished(20000));
        // Checked before the exit code, which has a meaning only after a normal exit.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(!probe.isMapped(*window));
    }

    // Lives as long as the test object, because programEnvironment copies the process environment,
    // HOME included, for each start.
    TestEnvironment m_environment;
    X11Probe m_probe;

private slots:
    // When this fails, QTest skips the tests that follow.
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QStringLiteral(MIRVALE_PROGRAM)).isExecutable(), MIRVALE_PROGRAM);
        QVERIFY2(m_probe.isConnected(), "these tests need an X display");
    }

    void startsRevealsAndExitsZeroOnClose_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QSize>("expectedSize");
        QTest::addColumn<QByteArray>("expectedPlacement");
        QTest::addColumn<int>("lingerMs");
        // 1024 × 768 is the application's own size for its window, in logical pixels.
        QTest::newRow("100 %, closed while starting")
            << QStringList{} << QSize(1024, 768) << QByteArray("window placed at 10,10 size 1280x720 (96 DPI)") << 0;
        // Sizes are in physical pixels: 1024 × 768 times 1.25 is 1280 × 960. The host's first
        // placement scales likewise, 1280 × 720 to 1600 × 900, and its offset of 10 becomes 12.5,
        // logged as 12.
        QTest::newRow("125 %, closed while starting")
            << QStringList{QStringLiteral("QT_SCALE_FACTOR=1.25")} << QSize(1280, 960)
            << QByteArray("window placed at 12,12 size 1600x900 (120 DPI)") << 0;
        // Past the fixed start-up wait, with the frame running.
        QTest::newRow("100 %, closed after start-up")
            << QStringList{} << QSize(1024, 768) << QByteArray("window placed at 10,10 size 1280x720 (96 DPI)") << 5000;
    }
    void startsRevealsAndExitsZeroOnClose()
    {
        QFETCH(QStringList, environment);
        QFETCH(QSize, expectedSize);
        QFETCH(QByteArray, expectedPlacement);
        QFETCH(int, lingerMs);
        // Kept as the last statement: a check that fails inside the helper returns from the helper
        // alone, and anything after it would still run.
        runUntilClosed(QStringLiteral(MIRVALE_PROGRAM), environment, expectedSize, expectedPlacement, lingerMs);
    }

    // At 150 % on the 1920 × 1080 test screen there are 1280 × 720 logical pixels, at 200 % 960 × 540:
    // less than the application's 1024 × 768. The window then takes what the screen has, centred.
    void windowFitsTheScreenAtHighScale_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QSize>("expectedSize");
        QTest::addColumn<QByteArray>("expectedPlacement");
        // 1024 × 1.5 = 1536 fits the width of 1920, but 768 × 1.5 = 1152 exceeds 1080, so only the
        // height is cut.
        QTest::newRow("150 %") << QStringLiteral("1.5") << QSize(1536, 1080)
                               << QByteArray("window placed at 15,15 size 1920x1080 (144 DPI)");
        // Doubled, the size would be 2048 × 1536, too large both ways, so the window fills the
        // screen. The host's first placement is larger still.
        QTest::newRow("200 %") << QStringLiteral("2") << QSize(1920, 1080)
                               << QByteArray("window placed at 20,20 size 2560x1440 (192 DPI)");
    }
    void windowFitsTheScreenAtHighScale()
    {
        QFETCH(QString, scale);
        QFETCH(QSize, expectedSize);
        QFETCH(QByteArray, expectedPlacement);
        runUntilClosed(QStringLiteral(MIRVALE_PROGRAM), {QStringLiteral("QT_SCALE_FACTOR=") + scale}, expectedSize,
                       expectedPlacement, 0, true);
    }

    void exitsOneWhenTheApplicationCannotBeLoaded_data()
    {
        QTest::addColumn<QString>("damage");
        // The %1 stands for the temporary folder, whose name is known only once the test runs.
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("data folder renamed")
            << QStringLiteral("rename") << QByteArray("the data folder \"%1/data\" is missing.");
        QTest::newRow("library missing") << QStringLiteral("no library")
                                         << QByteArray("the application library \"%1/data/libapp.so\" is missing.");
        QTest::newRow("library damaged") << QStringLiteral("damaged library")
                                         << QByteArray("the application library \"%1/data/libapp.so\" could not "
                                                       "be loaded");
    }
    void exitsOneWhenTheApplicationCannotBeLoaded()
    {
        QFETCH(QString, damage);
        QFETCH(QByteArray, message);
        // A copy of the program with a data folder that is only half there; the build's stays intact.
        QTemporaryDir folder;
        const QDir bundle(folder.path());
        QVERIFY(copyProgram(bundle.filePath(QStringLiteral("mirvale"))));
        const QString buildData = QFileInfo(QStringLiteral(MIRVALE_PROGRAM)).dir().filePath(QStringLiteral("data"));
        if (damage == QLatin1String("rename")) {
            QVERIFY(QFile::link(buildData, bundle.filePath(QStringLiteral("data"))));
            // This renames the link, not the folder it points to, so the build's data keeps its
            // name.
            QVERIFY(QFile::rename(bundle.filePath(QStringLiteral("data")),
                                  bundle.filePath(QStringLiteral("data-renamed"))));
        } else {
            // The data folder is a real one and only the assets are linked. Were it a link as a
            // whole, the damaged library written below would land in the build's own folder.
            QVERIFY(bundle.mkpath(QStringLiteral("data")));
            QVERIFY(QFile::link(QDir(buildData).filePath(QStringLiteral("assets")),
                                bundle.filePath(QStringLiteral("data/assets"))));
            // The "no library" row matches neither comparison and leaves the folder with its
            // assets alone.
            if (damage == QLatin1String("damaged library")) {
                QFile library(bundle.filePath(QStringLiteral("data/libapp.so")));
                QVERIFY(library.open(QIODevice::WriteOnly));
                // The file begins like an ELF library and then breaks off, so it exists but cannot
                // be loaded. The literal is split because E is a hexadecimal digit and would
                // otherwise be read as part of the \x escape.
                library.write("\x7f"
                              "ELF but no more");
            }
        }

        QProcess process;
        QByteArray errors;
        for (int attempt = 0; attempt < 3; ++attempt) {
            process.setProcessEnvironment(programEnvironment());
            process.start(bundle.filePath(QStringLiteral("mirvale")), {});
            QVERIFY(process.waitForFinished(30000));
            errors = process.readAllStandardError();
            // A refused start ends before the program can write its own message, so its output
            // says nothing about the damage.
            if (!refusedByTheDisplay(errors))
                break;
            qWarning("the display refused the program's connection; starting it again");
        }
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QByteArray expected =
            "Mirvale cannot open its main window: " + message.replace("%1", folder.path().toUtf8());
        QVERIFY2(errors.contains(expected), errors.constData());
    }

    void installedBundleRunsFromACopiedFolder()
    {
        QTemporaryDir work;
        const QDir root(work.path());
        const QString prefix = root.filePath(QStringLiteral("prefix"));
        QByteArray output;
        QCOMPARE(
            run(QStringLiteral(CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(MIRVALE_BUILD_DIR), QStringLiteral("--prefix"), prefix},
                &output),
            0);

        const QDir installed(prefix);
        const QString bundle = installed.filePath(QStringLiteral("lib/mirvale"));
        for (const char *file :
             {"lib/mirvale/mirvale", "lib/mirvale/data/libapp.so", "lib/mirvale/data/assets/translations/zh.json",
              "share/icons/hicolor/48x48/apps/mirvale.png", "share/icons/hicolor/256x256/apps/mirvale.png",
              "share/icons/hicolor/scalable/apps/mirvale.svg"})
            QVERIFY2(QFileInfo::exists(installed.filePath(QLatin1String(file))), file);
        // Both paths are resolved through links, so bin/mirvale has to lead to the bundle's
        // program. A missing file would give an empty path, but the loop above has already shown
        // that the right-hand one exists.
        QCOMPARE(QFileInfo(installed.filePath(QStringLiteral("bin/mirvale"))).canonicalFilePath(),
                 QFileInfo(installed.filePath(QStringLiteral("lib/mirvale/mirvale"))).canonicalFilePath());
        QFile desktop(installed.filePath(QStringLiteral("share/applications/mirvale.desktop")));
        QVERIFY(desktop.open(QIODevice::ReadOnly));
        const QByteArray entry = desktop.readAll();
        // The entry must name the program by its full installed path, in quotes, with nothing
        // after it on the line.
        QVERIFY2(entry.contains("Exec=\"" + bundle.toUtf8() + "/mirvale\"\n"), entry.constData());
        QVERIFY(entry.contains("Icon=mirvale\n"));

        // Moved somewhere else entirely, with the install gone, the bundle still runs.
        const QString moved = root.filePath(QStringLiteral("moved here/Mirvale"));
        // Only the parent is created. If the target itself existed, cp would put the bundle inside
        // it instead of giving it the new name.
        QVERIFY(root.mkpath(QStringLiteral("moved here")));
        QCOMPARE(run(QStringLiteral("cp"), {QStringLiteral("-a"), bundle, moved}), 0);
        // Removed before the start, so a bundle that still reached back into the install folder
        // would fail. The space in the new path is tested along with it.
        QVERIFY(QDir(prefix).removeRecursively());
        runUntilClosed(QDir(moved).filePath(QStringLiteral("mirvale")), {}, QSize(1024, 768),
                       QByteArray("window placed at 10,10 size 1280x720 (96 DPI)"));
    }
};

// The test process gets a core application without a GUI: it needs the event loop for its waits,
// while X11Probe does the looking at windows.
QTEST_GUILESS_MAIN(HostEndToEndTest)
#include "host_e2e_test.moc"
