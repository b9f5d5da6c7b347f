// The main window on a real X display, with a stand-in application library in a temporary data folder.
#include "host_window.h"
#include "support/test_environment.h"
#include "x11_probe.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace mirvale::host;

namespace {
constexpr WindowRect kPlacement{10, 10, 1280, 720};
// _NET_WM_WINDOW_OPACITY is a 32-bit fraction: 0 is fully transparent and all bits set is fully
// opaque.
constexpr std::uint32_t kOpaque = 0xFFFFFFFF;

const char kGoodPage[] = "import QtQuick\nRectangle { color: \"#E49423\" }\n";
// Black text on white: any colour in it is an edge of a glyph drawn in coloured subpixels.
const char kTextPage[] = "import QtQuick\nRectangle { color: \"white\"\n"
                         "Text { x: 40; y: 40; font.pixelSize: 22; color: \"black\"\n"
                         "text: \"Mirvale 穆斯林 reads the commentary\" } }\n";
const char kBrokenPage[] = "import QtQuick\nRectangle { color: }\n";

enum class Library { None, Stub, WithoutEntries, Damaged };
} // namespace

// Test columns store values by their metatype, so the declaration must come before the first
// column of this type, and at global scope.
Q_DECLARE_METATYPE(Library)

class HostWindowTest : public QObject
{
    Q_OBJECT
private:
    // A data folder beside a pretend program: the library under the name the host looks for, a page.
    EngineProject makeProject(const QTemporaryDir &root, Library library, const char *page = kGoodPage)
    {
        // The folder sits inside the caller's temporary directory and disappears with it, so the
        // caller must keep that directory as long as the project is in use.
        const QString data = QDir(root.path()).filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        EngineProject project = EngineProject::fromDataFolder(data);
        switch (library) {
        case Library::None: break;
        case Library::Stub: QFile::copy(QStringLiteral(HOST_STUB_APP), project.applicationLibrary); break;
        case Library::WithoutEntries: QFile::copy(QStringLiteral(HOST_STUB_NOENTRY), project.applicationLibrary); break;
        case Library::Damaged: {
            QFile file(project.applicationLibrary);
            // The file exists, which gets past a check for a missing library and fails only when
            // it is loaded. The inner braces close the file, so its bytes are on disk before the
            // function returns.
            if (file.open(QIODevice::WriteOnly))
                file.write("not a library");
            break;
        }
        }
        QFile qml(QDir(data).filePath(QStringLiteral("Stub.qml")));
        if (qml.open(QIODevice::WriteOnly))
            qml.write(page);
        return project;
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty, so in the tests below a record that was
        // never written shows up as a failed comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TestEnvironment m_environment;
    // One connection for the whole test: a busy Xvfb is best not asked for new ones all the time.
    X11Probe m_probe;

private slots:
    // Without a connection the probe's answers would mean nothing, so the whole run stops here
    // with a reason.
    void initTestCase() { QVERIFY2(m_probe.isConnected(), "these tests need an X display"); }

    void failsWithoutShowingAnything_data()
    {
        QTest::addColumn<bool>("withDataFolder");
        QTest::addColumn<Library>("library");
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("reason");
        // The project is otherwise complete, with a good library and page. The folder is removed
        // after it was made, so nothing else can explain the failure.
        QTest::newRow("data folder missing")
            << false << Library::Stub << QByteArray(kGoodPage) << QStringLiteral("the data folder");
        QTest::newRow("library missing") << true << Library::None << QByteArray(kGoodPage)
                                         << QStringLiteral("libapp.so\" is missing");
        QTest::newRow("library damaged") << true << Library::Damaged << QByteArray(kGoodPage)
                                         << QStringLiteral("could not be loaded");
        QTest::newRow("library without entries") << true << Library::WithoutEntries << QByteArray(kGoodPage)
                                                 << QStringLiteral("has no entry mirvale_app_start");
        // Here the library loads and its start entry runs. The failure is reported through the
        // null that the entry returns.
        QTest::newRow("interface broken")
            << true << Library::Stub << QByteArray(kBrokenPage) << QStringLiteral("interface could not be loaded");
    }
    void failsWithoutShowingAnything()
    {
        QFETCH(bool, withDataFolder);
        QFETCH(Library, library);
        QFETCH(QByteArray, page);
        QFETCH(QString, reason);
        QTemporaryDir root;
        EngineProject project = makeProject(root, library, page.constData());
        if (!withDataFolder)
            QVERIFY(QDir(project.dataFolder).removeRecursively());

        HostWindow window(project);
        QVERIFY(!window.open(QStringLiteral("Mirvale"), kPlacement));
        QVERIFY2(window.errorString().startsWith(QStringLiteral("Mirvale cannot open its main window: ")),
                 qPrintable(window.errorString()));
        QVERIFY2(window.errorString().contains(reason), qPrintable(window.errorString()));
        // The native window was made, but nothing ever reaches the screen.
        QVERIFY(window.view());
        const auto id = static_cast<std::uint32_t>(window.view()->winId());
        // Events are processed during the wait, so a window shown with a delay would be noticed
        // too.
        QTest::qWait(200);
        QVERIFY(!m_probe.isMapped(id));
        QVERIFY(!window.isRevealed());
    }

    void revealsOnlyAfterTheFirstFrame()
    {
        QTemporaryDir root;
        HostWindow window(makeProject(root, Library::Stub));
        QSignalSpy revealed(&window, &HostWindow::revealed);
        QVERIFY(window.open(QStringLiteral("Mirvale"), kPlacement));
        QQuickWindow *view = window.view();
        QVERIFY(!window.isRevealed());
        QCOMPARE(view->opacity(), 0.0);
        QCOMPARE(view->title(), QStringLiteral("Mirvale"));

        // What the X server knows while the first frame is being drawn: the window is on screen only
        // as a transparent one.
        X11Probe &probe = m_probe;
        const auto id = static_cast<std::uint32_t>(view->winId());
        bool sawFrame = false;
        bool revealedBeforeFrame = false;
        bool mappedAtFrame = false;
        std::optional<std::uint32_t> opacityAtFrame;
        // The direct connection runs the lambda inside the emission, on whichever thread renders,
        // while the first frame is not yet presented. A queued call could arrive after the reveal
        // and record the wrong state.
        connect(
            view, &QQuickWindow::afterRendering, this,
            [&] {
                // Later frames come after the reveal and would overwrite what was seen at the
                // first one.
                if (sawFrame)
                    return;
                sawFrame = true;
                revealedBeforeFrame = window.isRevealed();
                mappedAtFrame = probe.isMapped(id);
                // The property is read from the X server instead of from Qt, to learn what a
                // compositor would see at that moment.
                opacityAtFrame = probe.cardinal(id, "_NET_WM_WINDOW_OPACITY");
            },
            Qt::DirectConnection);

        QTRY_VERIFY_WITH_TIMEOUT(window.isRevealed(), 10000);
        QVERIFY(sawFrame);
        QVERIFY(!revealedBeforeFrame);
        QVERIFY(mappedAtFrame);
        // The comparison is with a zero that is present, so an empty optional fails as well. A
        // mapped window without the property would be drawn opaque.
        QCOMPARE(opacityAtFrame, std::optional<std::uint32_t>(0));
        QCOMPARE(view->opacity(), 1.0);
        // Qt's own value changes at once, but the property has to reach the X server first, hence
        // the retry.
        QTRY_COMPARE(probe.cardinal(id, "_NET_WM_WINDOW_OPACITY"), std::optional<std::uint32_t>(kOpaque));

        // Later frames do not reveal it again.
        QSignalSpy swapped(view, &QQuickWindow::frameSwapped);
        // This requests one more frame. The spy above must exist before it, or a quick swap would
        // be missed.
        view->update();
        QVERIFY(swapped.wait(5000));
        QCOMPARE(revealed.count(), 1);
    }

    // X's screen here has no subpixel layout, so text is drawn in shades of grey by either renderer.
    void drawsTextInGreyWhereTheScreenHasNoSubpixels()
    {
        QTemporaryDir root;
        HostWindow window(makeProject(root, Library::Stub, kTextPage));
        QVERIFY(window.open(QStringLiteral("Mirvale"), kPlacement));
        QTRY_VERIFY_WITH_TIMEOUT(window.isRevealed(), 10000);
        const auto id = static_cast<std::uint32_t>(window.view()->winId());
        QImage pixels;
        qsizetype dark = 0;
        qsizetype coloured = 0;
        // The lambda is called again on each retry, taking a new picture until the text has
        // appeared on screen.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                pixels = m_probe.screenPixels(id).copy(0, 0, 600, 100);
                // The counts start afresh for each picture, so the final check uses only the last
                // one.
                dark = coloured = 0;
                for (int y = 0; y < pixels.height(); ++y)
                    for (int x = 0; x < pixels.width(); ++x) {
                        const QRgb p = pixels.pixel(x, y);
                        // The spread between the strongest and weakest channel is 0 for a grey
                        // such as (120, 120, 120) and 140 for (200, 120, 60). The limit of 40
                        // leaves room for small differences.
                        const int spread =
                            std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)});
                        dark += qGray(p) < 100 ? 1 : 0;
                        coloured += spread > 40 ? 1 : 0;
                    }
                // Enough dark pixels prove that the text is there. A blank white page has no
                // coloured pixels either and would otherwise pass.
                return dark > 200;
            }(),
            10000);
        (void)TestEnvironment::saveImage(pixels, QStringLiteral("unit/host_window_text.png"));
        QVERIFY2(coloured == 0,
                 qPrintable(QStringLiteral("%1 coloured pixels beside %2 dark").arg(coloured).arg(dark)));
    }

    void placesTheWindowScaledToTheScreen()
    {
        QTemporaryDir root;
        HostWindow window(makeProject(root, Library::Stub));
        QVERIFY(window.open(QStringLiteral("Mirvale"), kPlacement));
        QTRY_VERIFY_WITH_TIMEOUT(window.isRevealed(), 10000);

        // The physical rectangle the X server holds, for the scale this test runs at (QT_SCALE_FACTOR).
        const qreal ratio = window.view()->screen()->devicePixelRatio();
        // Sizes scale exactly, 1280 to 1600 and 720 to 900 at 1.25, while the position 12.5 is
        // expected as 12. Another scale fails with a message until its rectangle is added here.
        QRect expected;
        if (qFuzzyCompare(ratio, 1.0))
            expected = QRect(10, 10, 1280, 720);
        else if (qFuzzyCompare(ratio, 1.25))
            expected = QRect(12, 12, 1600, 900);
        else
            QFAIL(qPrintable(QStringLiteral("no expectation for a device pixel ratio of %1").arg(ratio)));
        X11Probe &probe = m_probe;
        // The server may apply the placement a little later, so it is asked repeatedly. A missing
        // answer becomes an empty rectangle, which never equals the expected one.
        QTRY_COMPARE(probe.geometry(static_cast<std::uint32_t>(window.view()->winId())).value_or(QRect()), expected);
    }

    void handsTheDataFolderAndArgumentsToTheApplication_data()
    {
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QByteArray>("received");
        QTest::newRow("none: no array") << QList<QByteArray>{} << QByteArray("count 0 null\n");
        // Bytes outside ASCII must arrive unchanged, and an empty argument still counts: it is the
        // blank line at the end of the record.
        QTest::newRow("in order") << QList<QByteArray>{"abc", "\xe4\xb8\xad\xe6\x96\x87", ""}
                                  << QByteArray("count 3\nabc\n\xe4\xb8\xad\xe6\x96\x87\n\n");
    }
    void handsTheDataFolderAndArgumentsToTheApplication()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QByteArray, received);
        QTemporaryDir root;
        EngineProject project = makeProject(root, Library::Stub);
        for (const QByteArray &argument : arguments)
            project.entryArguments.push_back(argument.toStdString());
        HostWindow window(project);
        // The start entry runs within open(), so the record can be read right afterwards without
        // waiting.
        QVERIFY(window.open(QStringLiteral("Mirvale"), kPlacement));
        // The stand-in writes what it received into the folder it was given.
        QCOMPARE(read(QDir(project.dataFolder).filePath(QStringLiteral("received.txt"))), received);
    }

    void closingTheWindowReleasesTheApplication_data()
    {
        QTest::addColumn<bool>("fromEngine");
        QTest::newRow("close request") << false;
        QTest::newRow("engine quits") << true;
    }
    void closingTheWindowReleasesTheApplication()
    {
        QFETCH(bool, fromEngine);
        QTemporaryDir root;
        const EngineProject project = makeProject(root, Library::Stub);
        HostWindow window(project);
        QSignalSpy closed(&window, &HostWindow::closed);
        QVERIFY(window.open(QStringLiteral("Mirvale"), kPlacement));
        QTRY_VERIFY_WITH_TIMEOUT(window.isRevealed(), 10000);
        const QString stopped = QDir(project.dataFolder).filePath(QStringLiteral("stopped.txt"));
        // The record must not exist yet. Otherwise an application stopped too early would satisfy
        // the last check.
        QVERIFY(!QFile::exists(stopped));

        // Both ways out must end the same: the engine's quit signal, which Qt.quit() in a page
        // raises, and an ordinary close of the window.
        if (fromEngine)
            emit window.view()->engine()->quit();
        else
            window.view()->close();
        QTRY_COMPARE(closed.count(), 1);
        QTRY_VERIFY(!window.view());
        // The text is "stopped" and not "null" only if the host handed back a non-null handle, as
        // the start entry had returned.
        QCOMPARE(read(stopped), QByteArray("stopped\n"));
    }
};

QTEST_MAIN(HostWindowTest)
#include "host_window_test.moc"
