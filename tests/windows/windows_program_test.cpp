// The Windows program as a Windows user meets it, run by Wine on the Xvfb display: the bundle started
// from a copied folder in a fresh prefix with each renderer, its start without the data folder, a range
// recited through Wine's audio and recorded at the sound server, and the installer with its
// uninstaller. Skipped (exit code 77) where the Windows SDK or Wine is missing.
#include "local_backend.h"
#include "support/heard_tones.h"
#include "support/mp3_fixture.h"
#include "support/sound_recording.h"
#include "support/test_environment.h"
#include "wine_prefix.h"
#include "x11_probe.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <optional>

namespace {
constexpr int kStartTimeout = 180000; // a fresh prefix starts its services on the first run
constexpr int kFixedWaitMs = 2500;
const QByteArray kTitle = "Mirvale";
const char kSdkCommand[] = "nice -n 10 bash scripts/windows/sdk.sh";

QString sdkFolder()
{
    const QString configured = qEnvironmentVariable("MIRVALE_WINDOWS_SDK");
    return configured.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/mirvale/windows-sdk") : configured;
}

QString windowsBuildFolder()
{
    const QString configured = qEnvironmentVariable("MIRVALE_WINDOWS_BUILD_DIR");
    return configured.isEmpty() ? QStringLiteral(MIRVALE_WINDOWS_BUILD_DIR) : configured;
}

QString bundleFolder() { return windowsBuildFolder() + QStringLiteral("/bundle/Mirvale"); }

QString installerFile()
{
    const QStringList found =
        QDir(windowsBuildFolder()).entryList({QStringLiteral("Mirvale-Setup-*.exe")}, QDir::Files);
    return found.isEmpty() ? QString() : windowsBuildFolder() + QLatin1Char('/') + found.first();
}

bool copyFolder(const QString &from, const QString &to)
{
    return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}) == 0;
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// The screen, or only `area` of it (much quicker: enough to catch a toast that shows for two seconds).
QImage screenshot(QRect area = {})
{
    QStringList arguments{QStringLiteral("-window"), QStringLiteral("root")};
    if (area.isValid())
        arguments << QStringLiteral("-crop")
                  << QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    QProcess import;
    import.start(QStringLiteral("import"), arguments << QStringLiteral("png:-"));
    if (!import.waitForFinished(30000))
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

// The share of pixels in `area` for which `test` holds.
template<class Test>
double share(const QImage &image, QRect area, Test test)
{
    area &= image.rect();
    if (area.isEmpty())
        return 0;
    qint64 hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            hits += test(QColor(image.pixel(x, y))) ? 1 : 0;
    }
    return double(hits) / (double(area.width()) * area.height());
}

bool isAmber(const QColor &c) // the title bar, 0xE49423
{
    return qAbs(c.red() - 0xE4) < 24 && qAbs(c.green() - 0x94) < 24 && qAbs(c.blue() - 0x23) < 40;
}

bool isDarkText(const QColor &c) // reading texts are black at 87 %; the drawer's slate is not grey
{
    const int high = qMax(c.red(), qMax(c.green(), c.blue()));
    const int low = qMin(c.red(), qMin(c.green(), c.blue()));
    return high < 90 && high - low < 20;
}

// What a window of the program shows: its title bar (right of the drawer) and its reading area.
struct WindowLook
{
    double titleBarAmber = 0;
    double contentDarkText = 0;
    [[nodiscard]] bool showsContent() const { return titleBarAmber > 0.6 && contentDarkText > 0.002; }
};

WindowLook lookAt(const QImage &image, QRect window)
{
    constexpr int kDrawerWidth = 300;
    constexpr int kTitleBarHeight = 56;
    const int left = window.left() + kDrawerWidth;
    WindowLook look;
    look.titleBarAmber =
        share(image, QRect(left, window.top() + 4, window.right() - left - 120, kTitleBarHeight - 8), isAmber);
    look.contentDarkText = share(image,
                                 QRect(left + 20, window.top() + kTitleBarHeight + 10, window.right() - left - 40,
                                       window.height() - kTitleBarHeight - 20),
                                 isDarkText);
    return look;
}

bool isWhite(const QColor &c) { return qMin(c.red(), qMin(c.green(), c.blue())) > 245; }

// The first card's play button: its black triangle on the white button, left in the reading area. Its
// height depends on how the introduction above it wraps, so it is looked for down the column.
std::optional<QPoint> findPlayButton(const QImage &image, QRect window)
{
    constexpr int kTriangleX = 379, kButtonLeftX = 352, kButtonRightX = 408; // from the window's left
    int run = 0;
    for (int y = window.top() + 150; y < window.bottom() - 20 && y < image.height(); ++y) {
        const bool triangle = isDarkText(QColor(image.pixel(window.left() + kTriangleX, y)))
            && isWhite(QColor(image.pixel(window.left() + kButtonLeftX, y)))
            && isWhite(QColor(image.pixel(window.left() + kButtonRightX, y)));
        if (triangle) {
            ++run;
        } else if (run >= 5) {
            return QPoint(window.left() + kTriangleX, y - run / 2);
        } else {
            run = 0;
        }
    }
    return std::nullopt;
}

QString describe(const WindowLook &look)
{
    return QStringLiteral("title bar %1 % amber, reading area %2 % dark text")
        .arg(look.titleBarAmber * 100, 0, 'f', 1)
        .arg(look.contentDarkText * 100, 0, 'f', 2);
}

void save(const QImage &image, const QString &name)
{
    const QString folder = TestEnvironment::outputDir() + QStringLiteral("/windows");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name);
}

// One run of the Windows program under Wine, with its standard error collected.
class WineRun
{
public:
    WineRun(const WinePrefix &prefix, const QString &program, const QStringList &environment)
    {
        m_process.setProcessEnvironment(prefix.environment(environment));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("wine"), {program});
    }
    ~WineRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QProcess &process() { return m_process; }
    QByteArray log()
    {
        m_log += m_process.readAll();
        return m_log;
    }
    // "timing: <label> at <n> ms after process start", as the program prints it.
    std::optional<qint64> timingMark(const QString &label)
    {
        const QRegularExpression line(
            QStringLiteral("timing: %1 at (-?\\d+) ms").arg(QRegularExpression::escape(label)));
        const QRegularExpressionMatch match = line.match(QString::fromLocal8Bit(log()));
        return match.hasMatch() ? std::optional<qint64>(match.captured(1).toLongLong()) : std::nullopt;
    }

private:
    QProcess m_process;
    QByteArray m_log;
};

QStringList programEnvironment(const LocalBackend &backend)
{
    return QStringList{QStringLiteral("MIRVALE_BACKEND_URL=") + backend.apiUrl(),
                       QStringLiteral("MIRVALE_RECITATION_URL=") + backend.recitationUrl()};
}

// Qt writes its log lines to standard error, not to the debugger; time stamps and the host's steps.
const QStringList kLogging{QStringLiteral("QT_FORCE_STDERR_LOGGING=1"),
                           QStringLiteral("QT_LOGGING_RULES=mirvale.timing.debug=true;mirvale.host.debug=true")};
// Wine 8.0 draws Qt Quick only through OpenGL (see the renderer rows below).
const QStringList kOpenGL{QStringLiteral("QSG_RHI_BACKEND=opengl")};
} // namespace

// A click as a user makes it: the pointer moves there, rests, and the button goes down and up.
bool click(QPoint at)
{
    const QString xdotool = QStringLiteral("xdotool");
    if (QProcess::execute(xdotool, {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())})
        != 0)
        return false;
    QTest::qWait(500);
    return QProcess::execute(xdotool, {QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

class WindowsProgramTest : public QObject
{
    Q_OBJECT
private:
    TestEnvironment m_environment;
    X11Probe m_probe;
    QTemporaryDir m_work;

    // A fresh prefix in its own folder under the test's work folder.
    std::unique_ptr<WinePrefix> freshPrefix(const QString &name, const QStringList &renderer = kOpenGL)
    {
        auto prefix = std::make_unique<WinePrefix>(m_work.filePath(name));
        QString why;
        if (!prefix->boot(&why)) {
            qWarning("%s", qPrintable(why));
            return nullptr;
        }
        if (!prefix->setUserEnvironment(kLogging + renderer)) {
            qWarning("cannot set the Windows user's environment");
            return nullptr;
        }
        return prefix;
    }

    // Waits until the program has shown chapter 1 (its own time stamp): its window.
    std::optional<std::uint32_t> waitForChapterOne(WineRun &run)
    {
        std::optional<std::uint32_t> window;
        const bool shown = QTest::qWaitFor(
            [&] {
                if (!window)
                    window = m_probe.findMappedWindow(-1, kTitle);
                return (window && run.timingMark(QStringLiteral("chapter 1 shown")))
                    || run.process().state() == QProcess::NotRunning;
            },
            kStartTimeout);
        if (!shown || !window || run.process().state() == QProcess::NotRunning) {
            qWarning("chapter 1 was not shown; the program wrote:\n%s", run.log().constData());
            return std::nullopt;
        }
        return window;
    }

    // What the window shows, given a few seconds to settle; the screenshot is kept as `shotName`.
    WindowLook lookAtWindow(std::uint32_t window, const QString &shotName, QImage *shot)
    {
        WindowLook look;
        QImage image;
        (void)QTest::qWaitFor(
            [&] {
                const std::optional<QRect> area = m_probe.geometry(window);
                image = screenshot();
                if (!area || image.isNull())
                    return false;
                look = lookAt(image, *area);
                return look.showsContent();
            },
            15000);
        save(image, shotName);
        qInfo("%s: %s", qPrintable(shotName), qPrintable(describe(look)));
        if (shot)
            *shot = image;
        return look;
    }

    // Closes the program as its user does, with the close button of its own title bar: Wine passes no
    // window manager's close request to a window without a system menu.
    void closeAndExpectZero(WineRun &run, std::uint32_t window)
    {
        const QRect area = m_probe.geometry(window).value_or(QRect());
        QVERIFY(click(area.topLeft() + QPoint(31, 31)));
        QVERIFY2(run.process().waitForFinished(60000), run.log().constData());
        QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process().exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_probe.isConnected(), "these tests need an X display");
        QVERIFY2(QFileInfo(bundleFolder() + QStringLiteral("/mirvale.exe")).isFile(),
                 qPrintable(
                     QStringLiteral("no Windows bundle in %1: run bash scripts/windows/build.sh").arg(bundleFolder())));
        QVERIFY(m_work.isValid());
    }

    void startsFromACopiedFolderInAFreshPrefix_data()
    {
        QTest::addColumn<QStringList>("renderer");
        QTest::addColumn<QString>("wineLimit"); // why Wine 8.0 shows nothing with it; empty: it draws
        QTest::newRow("Direct3D 11, the default")
            << QStringList{}
            << QStringLiteral("Wine's HLSL compiler rejects Qt's shaders; Windows compiles them "
                              "with its own d3dcompiler_47");
        QTest::newRow("OpenGL") << kOpenGL << QString();
        // Drawn since the window is opaque: Wine refused the translucent one's layered updates.
        QTest::newRow("software") << QStringList{QStringLiteral("QT_QUICK_BACKEND=software")} << QString();
    }
    void startsFromACopiedFolderInAFreshPrefix()
    {
        QFETCH(QStringList, renderer);
        QFETCH(QString, wineLimit);
        const QString tag = QString::fromLatin1(QTest::currentDataTag())
                                .section(QLatin1Char(','), 0, 0)
                                .replace(QLatin1Char(' '), QLatin1Char('-'));
        auto prefix = freshPrefix(tag, renderer);
        QVERIFY(prefix);
        const QString folder = prefix->driveC() + QStringLiteral("/Mirvale");
        QVERIFY(copyFolder(bundleFolder(), folder));
        LocalBackend backend;

        WineRun run(*prefix, prefix->windowsPath(folder + QStringLiteral("/mirvale.exe")), programEnvironment(backend));
        const std::optional<std::uint32_t> window = waitForChapterOne(run);
        QVERIFY(window);

        // Shown only once drawn: shown transparent, first frame, then revealed.
        const QByteArray log = run.log();
        const qsizetype shown = log.indexOf("window shown, transparent until the first frame");
        const qsizetype frame = log.indexOf("first frame presented");
        const qsizetype revealed = log.indexOf("window revealed");
        QVERIFY2(shown >= 0 && frame > shown && revealed > frame, log.constData());

        // The shipped content went to the user's Documents; the backend was asked about version 2.
        QVERIFY(QFileInfo(prefix->documents() + QStringLiteral("/main.db")).isFile());
        QCOMPARE(backend.versionChecks(), QList<QString>{QStringLiteral("2")});

        const std::optional<qint64> chapterShown = run.timingMark(QStringLiteral("chapter 1 shown"));
        QVERIFY(chapterShown);
        qInfo("start-up overhead under Wine (%s): %lld ms (chapter 1 shown at %lld ms, less the %d ms wait)",
              QTest::currentDataTag(), static_cast<long long>(*chapterShown - kFixedWaitMs),
              static_cast<long long>(*chapterShown), kFixedWaitMs);

        const WindowLook look = lookAtWindow(*window, tag + QStringLiteral(".png"), nullptr);
        if (!wineLimit.isEmpty())
            QEXPECT_FAIL("", qPrintable(wineLimit), Continue);
        QVERIFY2(look.showsContent(), qPrintable(describe(look)));
        closeAndExpectZero(run, *window);
    }

    // A user whose Windows speaks Traditional Chinese (Taiwan) reads in traditional characters from
    // the first start, with the dictionaries the bundle carries.
    void showsTraditionalForATaiwanUser()
    {
        auto prefix =
            freshPrefix(QStringLiteral("taiwan"),
                        kOpenGL
                            + QStringList{QStringLiteral("QT_LOGGING_RULES=mirvale.timing.debug=true;"
                                                         "mirvale.host.debug=true;mirvale.settings.debug=true")});
        QVERIFY(prefix);
        const QString folder = prefix->driveC() + QStringLiteral("/Mirvale");
        QVERIFY(copyFolder(bundleFolder(), folder));
        for (const char *file : {"s2tw.json", "s2hk.json", "STPhrases.ocd2", "TWVariants.ocd2", "HKVariants.ocd2"})
            QVERIFY2(QFileInfo(folder + QStringLiteral("/opencc/") + QLatin1String(file)).isFile(), file);
        LocalBackend backend;
        // Wine gives the program the user's display language from the locale it runs in.
        WineRun run(*prefix, prefix->windowsPath(folder + QStringLiteral("/mirvale.exe")),
                    programEnvironment(backend) + QStringList{QStringLiteral("LANG=zh_TW.UTF-8")});
        const std::optional<std::uint32_t> window = waitForChapterOne(run);
        QVERIFY(window);
        QVERIFY2(run.log().contains("Chinese shown as zh-Hant-TW, the system's"), run.log().constData());
        QVERIFY2(!run.log().contains("no dictionary"), run.log().constData());
        const WindowLook look = lookAtWindow(*window, QStringLiteral("traditional-taiwan.png"), nullptr);
        QVERIFY2(look.showsContent(), qPrintable(describe(look)));
        closeAndExpectZero(run, *window);
    }

    void exitsOneWithoutItsDataFolder()
    {
        auto prefix = freshPrefix(QStringLiteral("no-data"));
        QVERIFY(prefix);
        const QString folder = prefix->driveC() + QStringLiteral("/Mirvale");
        QVERIFY(copyFolder(bundleFolder(), folder));
        QVERIFY(QDir().rename(folder + QStringLiteral("/data"), folder + QStringLiteral("/data-renamed")));

        QByteArray output;
        const int code = prefix->run({prefix->windowsPath(folder + QStringLiteral("/mirvale.exe"))}, 120000, &output);
        QCOMPARE(code, 1);
        QVERIFY2(
            output.contains("Mirvale cannot open its main window: the data folder \"C:\\Mirvale\\data\" is missing."),
            output.constData());
        QVERIFY(!m_probe.findMappedWindow(-1, kTitle));
    }

    // Chapter 1's first range, seven verses of distinct pitches, from one press of play, as Wine's
    // audio hands it to the sound server: recorded there, every verse heard in order, whole, and one
    // right after the other.
    void recitesTheRangeThroughWinesAudio()
    {
        SoundRecording recording;
        QVERIFY2(recording.start(), qPrintable(recording.errorString()));
        auto prefix = freshPrefix(QStringLiteral("recitation"));
        QVERIFY(prefix);
        const QString folder = prefix->driveC() + QStringLiteral("/Mirvale");
        QVERIFY(copyFolder(bundleFolder(), folder));
        const QList<int> pitches{400, 550, 700, 850, 1000, 1150, 1300};
        LocalBackend backend;
        for (int verse = 1; verse <= pitches.size(); ++verse) {
            const QByteArray mp3 = makeMp3(0.8, pitches[verse - 1], m_work.path());
            QVERIFY2(!mp3.isEmpty(), "lame is needed to make the recitation files");
            backend.setVerseFile(QStringLiteral("001%1").arg(verse, 3, 10, QLatin1Char('0')), mp3);
        }

        // With the recitation's own log lines, so that a failure says what the program did.
        WineRun run(*prefix, prefix->windowsPath(folder + QStringLiteral("/mirvale.exe")),
                    programEnvironment(backend)
                        + QStringList{QStringLiteral("PULSE_SERVER=") + recording.serverAddress(),
                                      QStringLiteral("QT_FORCE_STDERR_LOGGING=1"),
                                      QStringLiteral("QT_LOGGING_RULES=mirvale.recitation.debug=true")});
        const std::optional<std::uint32_t> window = waitForChapterOne(run);
        QVERIFY(window);
        QVERIFY(lookAtWindow(*window, QStringLiteral("recitation-before.png"), nullptr).showsContent());
        // Found where it is at the moment of each click, once the window has stayed put for a moment:
        // under load Wine may still be placing the window after its first frames.
        const auto locatePlay = [&]() -> std::optional<QPoint> {
            // Not hovered: the button is found by its white face.
            (void)QProcess::execute(QStringLiteral("xdotool"),
                                    {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
            std::optional<QPoint> found;
            std::optional<QRect> before;
            (void)QTest::qWaitFor(
                [&] {
                    const std::optional<QRect> area = m_probe.geometry(*window);
                    const bool still = area && before && *area == *before;
                    before = area;
                    if (still)
                        found = findPlayButton(screenshot(), *area);
                    else
                        QTest::qWait(300);
                    return found.has_value();
                },
                15000);
            return found;
        };
        const std::optional<QPoint> play = locatePlay();
        QVERIFY2(play, "no play button in the window");
        const qint64 pressed = recording.frames();
        QVERIFY(click(*play));
        // A click Wine lost under load leaves the page as it was: once more, if nothing was asked for.
        if (!QTest::qWaitFor([&] { return !backend.audioRequests().isEmpty(); }, 20000)) {
            const std::optional<QPoint> again = locatePlay();
            QVERIFY(again && click(*again));
        }
        // A picture while a verse is heard, then the range heard to its end.
        QList<HeardTone> tones;
        bool pictured = false;
        (void)QTest::qWaitFor(
            [&] {
                const QByteArray sofar = recording.samples().mid(pressed * 4);
                tones = heardTones(sofar, pitches);
                if (!pictured && !tones.isEmpty()) {
                    pictured = true;
                    save(screenshot(), QStringLiteral("recitation-playing.png"));
                }
                QTest::qWait(200);
                // The last verse followed by half a second of silence: the range is over.
                return tones.size() >= pitches.size()
                    && sofar.size() / 4 - tones.last().end > SoundRecording::kRate / 2;
            },
            60000);
        const QByteArray heard = recording.settledSamples().mid(pressed * 4);
        tones = heardTones(heard, pitches);
        save(screenshot(), QStringLiteral("recitation-after.png"));
        const QString report = describe(tones) + QStringLiteral("\nverses asked for: ")
            + backend.audioRequests().join(QLatin1Char(' ')) + QStringLiteral("\nthe program wrote:\n")
            + QString::fromLocal8Bit(run.log());
        QVERIFY2(tones.size() == pitches.size(), qPrintable(report));
        for (int i = 0; i < tones.size(); ++i) {
            QVERIFY2(tones[i].frequency == pitches[i], qPrintable(report));
            QVERIFY2(qAbs(tones[i].lengthMs() - 800) <= 15, qPrintable(report));
        }
        const QList<double> gaps = silencesWithin(heard, tones.first().begin, tones.last().end, 5);
        QVERIFY2(gaps.isEmpty(), qPrintable(QStringLiteral("silences of %1 ms; ").arg(gaps.value(0)) + report));
        QCOMPARE(backend.audioRequests(),
                 (QList<QString>{"001001", "001002", "001003", "001004", "001005", "001006", "001007"}));
        // Recited to its end: the play button is back (looked at without the pointer hovering it).
        QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                                   {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}),
                 0);
        const QRect area = m_probe.geometry(*window).value_or(QRect());
        QVERIFY(QTest::qWaitFor([&] { return findPlayButton(screenshot(), area).has_value(); }, 15000));
        closeAndExpectZero(run, *window);
    }

    void installsRunsAndUninstallsSilently()
    {
        const QString setup = installerFile();
        QVERIFY2(!setup.isEmpty(), "no installer: run bash scripts/windows/build.sh");
        auto prefix = freshPrefix(QStringLiteral("installer"));
        QVERIFY(prefix);
        QByteArray output;
        QCOMPARE(prefix->run({setup, QStringLiteral("/S")}, 300000, &output), 0);
        prefix->waitForAllProcesses();
        const QString installed = prefix->localAppData() + QStringLiteral("/Programs/Mirvale");
        QVERIFY2(QFileInfo(installed + QStringLiteral("/mirvale.exe")).isFile(), output.constData());
        QVERIFY(QFileInfo(installed + QStringLiteral("/uninstall.exe")).isFile());
        QVERIFY(QFileInfo(prefix->startMenuPrograms() + QStringLiteral("/Mirvale.lnk")).isFile());

        LocalBackend backend;
        {
            WineRun run(*prefix, prefix->windowsPath(installed + QStringLiteral("/mirvale.exe")),
                        programEnvironment(backend));
            const std::optional<std::uint32_t> window = waitForChapterOne(run);
            QVERIFY(window);
            QVERIFY(lookAtWindow(*window, QStringLiteral("installed.png"), nullptr).showsContent());
            closeAndExpectZero(run, *window);
        }
        const QString database = prefix->documents() + QStringLiteral("/main.db");
        const QString settings = prefix->localAppData() + QStringLiteral("/Mirvale/Mirvale/settings.json");
        QVERIFY(QFileInfo(database).isFile());
        QVERIFY(QFileInfo(settings).isFile());
        const QByteArray databaseHash = fileHash(database);
        const QByteArray settingsHash = fileHash(settings);

        QCOMPARE(prefix->run({prefix->windowsPath(installed + QStringLiteral("/uninstall.exe")), QStringLiteral("/S")},
                             120000),
                 0);
        prefix->waitForAllProcesses();
        QVERIFY2(!QFileInfo::exists(installed),
                 qPrintable(QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(QLatin1Char(' '))));
        QVERIFY(!QFileInfo::exists(prefix->startMenuPrograms() + QStringLiteral("/Mirvale.lnk")));
        // The reader's content and settings stay.
        QCOMPARE(fileHash(database), databaseHash);
        QCOMPARE(fileHash(settings), settingsHash);
    }
};

int main(int argc, char *argv[])
{
    const bool sdk = QFileInfo::exists(sdkFolder() + QStringLiteral("/stamps/qcoro"));
    const bool wine = !QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty();
    if (!sdk || !wine) {
        std::printf("SKIPPED: %s; build the Windows SDK with: %s\n",
                    !sdk ? "the Windows SDK is not built" : "wine is not installed", kSdkCommand);
        return 77;
    }
    QCoreApplication application(argc, argv);
    WindowsProgramTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "windows_program_test.moc"
