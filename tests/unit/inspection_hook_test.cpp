/*
 * Drives InspectionHook against one small real window: what may stand at its socket path, where
 * grabbed pictures may land, and which frames count as showing a tracked item. The window is shown
 * once before the first test and shared by them all, while each test makes its own temporary
 * folder and so its own socket path. The socket tests connect through real local sockets; the grab
 * and tracking tests hand a JSON request straight to answer() and read the reply. The tracking
 * tests put items into the shared window and step it one presented frame at a time.
 */
#include "core/diagnostics/inspection_hook.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace mirvale;

namespace {

// Compared byte for byte after the refused start, so a file that was emptied or made anew at the
// same path fails the test too.
const QByteArray kLeftAlone = "a file nobody may delete\n";

// A socket file that nothing listens on any more, as a crashed program leaves it.
bool makeStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Callers wrap the result in QVERIFY, so a failure here stops the test instead of letting it
    // run without its socket file.
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // qstrncpy cuts a name that does not fit and still ends it with a zero, so the path has to be
    // shorter than sun_path for the socket to appear where the caller expects it.
    qstrncpy(address.sun_path, name.constData(), sizeof(address.sun_path));
    // bind() alone creates the file. listen() is not called and closing the descriptor does not
    // unlink the file, so what remains is a socket that refuses connections.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound;
}

} // namespace

class InspectionHookTest : public QObject
{
    Q_OBJECT

    QQuickWindow m_window;

private slots:
    // Qt Test runs this first and skips the tests if it fails. A window that is not exposed
    // presents no frames, so the tracking tests would only run into their timeouts.
    void initTestCase()
    {
        m_window.resize(120, 80);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // Whatever other than a socket stands at the path stays as it is, and no hook starts.
    void refusesWhatIsNotASocket_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("regular file") << "file";
        QTest::newRow("folder") << "folder";
        // The link leads to a regular file in the same folder, so both the link and the file
        // behind it have to survive.
        QTest::newRow("link to a file") << "link";
    }
    void refusesWhatIsNotASocket()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("inspect"));
        const QString target = dir.filePath(QStringLiteral("target"));
        // For the link row the content goes into the target and the link is made to it afterwards.
        // For the folder row this object is never opened.
        QFile file(kind == QLatin1String("link") ? target : path);
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(kLeftAlone);
            file.close();
            if (kind == QLatin1String("link"))
                QVERIFY(QFile::link(target, path));
        }
        // Has to be set before the call that warns. It is also a check: the test fails if no
        // message matching the pattern comes.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Inspection socket .* not opened: something other than a socket"));
        QVERIFY(!InspectionHook::start(&m_window, path, dir.path()));
        // Built after the start, so it sees the state the hook left. exists() follows a link, so
        // in the link row it also shows that the target is still there.
        const QFileInfo after(path);
        QVERIFY(after.exists());
        QCOMPARE(after.isSymLink(), kind == QLatin1String("link"));
        QCOMPARE(after.isDir(), kind == QLatin1String("folder"));
        if (kind != QLatin1String("folder")) {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), kLeftAlone);
        }
    }

    // A socket left behind by a program that has gone is replaced; one still in use is not.
    void staleSocketIsReplaced()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("inspect"));
        // The file left here occupies the path, and binding to an existing path fails. A hook that
        // listens must therefore have removed it first, which the connecting client then confirms.
        QVERIFY(makeStaleSocket(path));
        auto hook = InspectionHook::start(&m_window, path, dir.path());
        QVERIFY(hook);
        QLocalSocket client;
        client.connectToServer(path);
        QVERIFY(client.waitForConnected(2000));
    }
    void liveSocketIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("inspect"));
        // Plays the other program from within this process; it has to stay alive until the client
        // below has connected.
        QLocalServer other;
        QVERIFY(other.listen(path));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not opened: another program is listening"));
        QVERIFY(!InspectionHook::start(&m_window, path, dir.path()));
        QLocalSocket client;
        client.connectToServer(path);
        // Connecting by path after the refusal shows that the file still leads to a listener; with
        // the file deleted there would be nothing to connect to.
        QVERIFY(client.waitForConnected(2000));
        QVERIFY(other.waitForNewConnection(2000));
    }

    // Pictures go into the given folder under a plain name; anything else is refused with an error.
    void grabStaysInTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folderGiven");
        QTest::addColumn<bool>("saved");
        QTest::newRow("plain name") << "shot.png" << true << true;
        QTest::newRow("no folder given") << "shot.png" << false << false;
        // The test replaces "@" with the temporary folder's path, which is not known when the
        // table is built.
        QTest::newRow("absolute path") << "@/escaped.png" << true << false;
        QTest::newRow("sub folder") << "sub/escaped.png" << true << false;
        QTest::newRow("up a folder") << "../escaped.png" << true << false;
        // On Unix a backslash is an ordinary character in a file name, so this would not leave the
        // folder there; it is refused all the same.
        QTest::newRow("backslash") << "..\\escaped.png" << true << false;
        // Two dots in a row are enough for a refusal, even where they are no step up to a parent
        // folder.
        QTest::newRow("dots in the name") << "escaped..png" << true << false;
        QTest::newRow("drive") << "C:escaped.png" << true << false;
        QTest::newRow("empty") << "" << true << false;
    }
    void grabStaysInTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, folderGiven);
        QFETCH(bool, saved);
        // The pictures folder lies one level inside this one, so a picture written by
        // "../escaped.png" would land here, where the search below finds it.
        QTemporaryDir outside;
        const QString pictures = outside.filePath(QStringLiteral("pictures"));
        QVERIFY(QDir().mkpath(pictures));
        // The sub folder exists, so "sub/escaped.png" cannot be refused merely for want of a
        // folder to write to.
        QVERIFY(QDir().mkpath(pictures + QStringLiteral("/sub")));
        name.replace(QLatin1Char('@'), outside.path());
        auto hook = InspectionHook::start(&m_window, outside.filePath(QStringLiteral("inspect")),
                                          folderGiven ? pictures : QString());
        QVERIFY(hook);
        const QJsonObject answer =
            hook->answer({{QStringLiteral("op"), QStringLiteral("grab")}, {QStringLiteral("path"), name}});
        QCOMPARE(answer.value(QLatin1String("ok")).toBool(), saved);
        // A reply carries an error exactly when it is not ok.
        QCOMPARE(answer.contains(QLatin1String("error")), !saved);
        QStringList written;
        // Searches the whole tree and not just the pictures folder, so a picture saved in the
        // wrong place shows up as an extra entry even if the reply claimed a refusal.
        QDirIterator it(outside.path(), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            written << QDir(outside.path()).relativeFilePath(it.next());
        QCOMPARE(written, saved ? QStringList{QStringLiteral("pictures/shot.png")} : QStringList());
    }

    void picturesFolderMustBeAbsoluteAndExist_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("relative") << "pictures";
        QTest::newRow("missing") << "@/missing";
    }
    void picturesFolderMustBeAbsoluteAndExist()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        folder.replace(QLatin1Char('@'), dir.path());
        // The bad folder brings a warning but does not stop the hook: start() still succeeds, and
        // the grab request is what gets refused.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("pictures are refused"));
        auto hook = InspectionHook::start(&m_window, dir.filePath(QStringLiteral("inspect")), folder);
        QVERIFY(hook);
        const QJsonObject answer = hook->answer(
            {{QStringLiteral("op"), QStringLiteral("grab")}, {QStringLiteral("path"), QStringLiteral("shot.png")}});
        QVERIFY(!answer.value(QLatin1String("ok")).toBool());
        QVERIFY(answer.contains(QLatin1String("error")));
    }

    // Frames are looked at for the tracked item: not seen while hidden, then when first shown, and
    // again when a later frame shows it elsewhere.
    void tracksTheFramesThatShowAnItem()
    {
        QTemporaryDir dir;
        auto hook = InspectionHook::start(&m_window, dir.filePath(QStringLiteral("inspect")), QString());
        QVERIFY(hook);
        // Lives on the stack under the shared window's content item; its destructor takes it out
        // of the window, so later tests do not meet it.
        QQuickItem item(m_window.contentItem());
        item.setObjectName(QStringLiteral("tracked"));
        item.setSize(QSizeF(20, 10));
        item.setVisible(false);
        // toInteger() turns a missing key into 0, so the -1 expected below has to be in the reply
        // itself.
        const auto tracked = [&hook](const char *key) {
            return hook->answer({{QStringLiteral("op"), QStringLiteral("tracked")}})
                .value(QLatin1String(key))
                .toInteger();
        };
        const auto nextFrame = [this] {
            // The spy is connected before the update is asked for, so the frame cannot slip by
            // unseen. update() schedules a frame even if nothing in the scene has changed.
            QSignalSpy presented(&m_window, &QQuickWindow::frameSwapped);
            m_window.update();
            return presented.wait(5000);
        };
        QVERIFY(hook->answer({{QStringLiteral("op"), QStringLiteral("track")},
                              {QStringLiteral("name"), QStringLiteral("tracked")}})
                    .value(QLatin1String("ok"))
                    .toBool());
        QVERIFY(nextFrame());
        QCOMPARE(tracked("firstShown"), -1);
        QCOMPARE(tracked("lastMoved"), -1);

        item.setVisible(true);
        QVERIFY(nextFrame());
        const qint64 shown = tracked("firstShown");
        QVERIFY(shown >= 0);
        // The first appearance counts as a move, so both values name the same moment.
        QCOMPARE(tracked("lastMoved"), shown);

        QTest::qWait(30); // a later moment on the millisecond clock
        item.setX(30);
        QVERIFY(nextFrame());
        // Moving from x 0 to x 30 renews lastMoved only; firstShown keeps the first moment.
        QCOMPARE(tracked("firstShown"), shown);
        QVERIFY(tracked("lastMoved") > shown);
    }

    // Items tracked side by side each keep their own frames; a plain track request starts afresh.
    void tracksItemsSideBySide()
    {
        QTemporaryDir dir;
        auto hook = InspectionHook::start(&m_window, dir.filePath(QStringLiteral("inspect")), QString());
        QVERIFY(hook);
        QQuickItem panel(m_window.contentItem());
        panel.setObjectName(QStringLiteral("panel"));
        panel.setSize(QSizeF(20, 10));
        QQuickItem row(m_window.contentItem());
        row.setObjectName(QStringLiteral("row"));
        row.setSize(QSizeF(20, 10));
        const auto track = [&hook](const char *name, bool keep) {
            return hook
                ->answer({{QStringLiteral("op"), QStringLiteral("track")},
                          {QStringLiteral("name"), QString::fromLatin1(name)},
                          {QStringLiteral("keep"), keep}})
                .value(QLatin1String("ok"))
                .toBool();
        };
        const auto lastMoved = [&hook](const char *name) {
            return hook
                ->answer({{QStringLiteral("op"), QStringLiteral("tracked")},
                          {QStringLiteral("name"), QString::fromLatin1(name)}})
                .value(QLatin1String("lastMoved"))
                .toInteger();
        };
        const auto nextFrame = [this] {
            QSignalSpy presented(&m_window, &QQuickWindow::frameSwapped);
            m_window.update();
            return presented.wait(5000);
        };
        // The order matters: the plain request for the panel clears what was tracked, then the row
        // is added with keep set. The other way round the row would be dropped.
        QVERIFY(track("panel", false));
        QVERIFY(track("row", true));
        QVERIFY(nextFrame());
        const qint64 panelShown = lastMoved("panel");
        const qint64 rowShown = lastMoved("row");
        QVERIFY(panelShown >= 0);
        QVERIFY(rowShown >= 0);
        // Without a name: the item tracked last.
        QCOMPARE(lastMoved(""), rowShown);

        QTest::qWait(30);
        // Only the panel moves. The row is drawn in the same frame at its old place, so its time
        // must not change.
        panel.setX(30);
        QVERIFY(nextFrame());
        QVERIFY(lastMoved("panel") > panelShown);
        QCOMPARE(lastMoved("row"), rowShown);

        // Without keep the panel is forgotten. It is still visible in the window, yet asking for
        // it now gives -1.
        QVERIFY(track("row", false));
        QVERIFY(nextFrame());
        QCOMPARE(lastMoved("panel"), -1);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here as well.
QTEST_MAIN(InspectionHookTest)
#include "inspection_hook_test.moc"
