// One running program per user and settings folder: the socket name, and a later start handing over.
#include "single_instance.h"

#include "instance_channel.h"

#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

using namespace mirvale::host;

class HostSingleInstanceTest : public QObject
{
    Q_OBJECT
private slots:
    void serverNameTellsUsersAndFoldersApart_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("same"); // as for "ana" with /home/ana/.config/Mirvale/Mirvale
        QTest::newRow("same user and folder") << "ana"
                                              << "/home/ana/.config/Mirvale/Mirvale" << true;
        QTest::newRow("trailing separator") << "ana"
                                            << "/home/ana/.config/Mirvale/Mirvale/" << true;
        QTest::newRow("other folder") << "ana"
                                      << "/tmp/test-1/config/Mirvale/Mirvale" << false;
        QTest::newRow("other user") << "bo"
                                    << "/home/ana/.config/Mirvale/Mirvale" << false;
    }
    void serverNameTellsUsersAndFoldersApart()
    {
        QFETCH(QString, user);
        QFETCH(QString, folder);
        QFETCH(bool, same);
        const QString reference = SingleInstance::serverNameFor("ana", "/home/ana/.config/Mirvale/Mirvale");
        const QString name = SingleInstance::serverNameFor(user, folder);
        QCOMPARE(name == reference, same);
        // A bare name, put in a private folder (a Unix socket path is at most 107 bytes).
        QVERIFY(!name.contains('/') && !name.contains('\\'));
        QVERIFY(name.size() <= 40);
    }

    void laterClaimHandsOverToTheFirst()
    {
        TestEnvironment env;
        const QString name = SingleInstance::serverNameFor("test", env.home());
        SingleInstance first(name);
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        QVERIFY(first.claim());

        SingleInstance second(name);
        QVERIFY(!second.claim());
        QVERIFY(activated.wait(10000));
        QCOMPARE(activated.size(), 1);

        // A copy with another settings folder runs beside it.
        SingleInstance other(SingleInstance::serverNameFor("test", env.home() + "/other"));
        QVERIFY(other.claim());
    }

    // A name left behind by a copy that ended without cleaning up does not keep the next one out.
    void staleNameIsTakenOver()
    {
        TestEnvironment env;
        const QString name = SingleInstance::serverNameFor("test", env.home());
        // What a crashed copy leaves: a bound socket file nobody listens on.
        const QByteArray path = QFile::encodeName(*instanceChannel::addressFor(name));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(QString::fromLocal8Bit(path)));

        SingleInstance next(name);
        QVERIFY(next.claim());
        SingleInstance later(name);
        QVERIFY(!later.claim());
    }

    // The socket sits in the user's runtime folder when that is private, else in a folder of the
    // user's own under the temporary folder; never in a folder others can write to.
    void socketLivesInAPrivateFolder_data()
    {
        QTest::addColumn<int>("runtimeMode"); // 0: no XDG_RUNTIME_DIR
        QTest::addColumn<bool>("inRuntime");
        QTest::newRow("private runtime folder") << 0700 << true;
        QTest::newRow("runtime folder open to others") << 0777 << false;
        QTest::newRow("no runtime folder") << 0 << false;
    }
    void socketLivesInAPrivateFolder()
    {
        QFETCH(int, runtimeMode);
        QFETCH(bool, inRuntime);
        TestEnvironment env;
        const QString runtime = env.home() + "/run";
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeMode) {
            QVERIFY(QDir().mkpath(runtime));
            QCOMPARE(::chmod(QFile::encodeName(runtime).constData(), mode_t(runtimeMode)), 0);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
        SingleInstance first(SingleInstance::serverNameFor("test", env.home()));
        QVERIFY(first.claim());
        const QFileInfo socket(first.address());
        qputenv("XDG_RUNTIME_DIR", saved);
        QVERIFY2(socket.exists(), qPrintable(socket.filePath()));
        QCOMPARE(socket.absolutePath() == runtime, inRuntime);
        struct stat folder
        {
        };
        QCOMPARE(::lstat(QFile::encodeName(socket.absolutePath()).constData(), &folder), 0);
        QVERIFY(S_ISDIR(folder.st_mode));
        QCOMPARE(int(folder.st_mode & 0777), 0700);
        QCOMPARE(folder.st_uid, ::geteuid());
    }

    // Something else at the socket's place: a file or a folder stays as it is, and the program runs.
    void whatIsNotOurSocketIsLeftAlone_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("a regular file") << false;
        QTest::newRow("a folder") << true;
    }
    void whatIsNotOurSocketIsLeftAlone()
    {
        QFETCH(bool, folder);
        TestEnvironment env;
        const QString name = SingleInstance::serverNameFor("test", env.home());
        const QString address = *instanceChannel::addressFor(name);
        if (folder) {
            QVERIFY(QDir().mkpath(address + "/inside"));
        } else {
            QFile file(address);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("kept");
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("running without"));
        SingleInstance instance(name);
        QVERIFY(instance.claim());
        if (folder) {
            QVERIFY(QFileInfo(address + "/inside").isDir());
        } else {
            QFile file(address);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("kept"));
        }
    }

    // A peer that connects and says nothing is dropped, and does not hold up a later start.
    void silentPeerIsDropped()
    {
        TestEnvironment env;
        const QString name = SingleInstance::serverNameFor("test", env.home());
        SingleInstance first(name);
        QSignalSpy activated(&first, &SingleInstance::activationRequested);
        QVERIFY(first.claim());
        QLocalSocket silent;
        silent.connectToServer(first.address());
        QVERIFY(silent.waitForConnected(5000));
        QTRY_COMPARE_WITH_TIMEOUT(silent.state(), QLocalSocket::UnconnectedState, 10000);
        QCOMPARE(activated.size(), 0);
        SingleInstance second(name);
        QVERIFY(!second.claim());
        QVERIFY(activated.wait(10000));
    }

    // Another account listening at the socket's place is neither obeyed nor a reason not to start.
    void anotherUsersListenerIsNotObeyed()
    {
        if (::geteuid() != 0)
            QSKIP("making a socket of another user's needs root");
        TestEnvironment env;
        const QString name = SingleInstance::serverNameFor("test", env.home());
        const QString address = *instanceChannel::addressFor(name);
        // The other account's socket, made in an open folder and then put at the place.
        QTemporaryDir outside(QStringLiteral("/tmp/mirvale-other-XXXXXX")); // a folder the account can reach
        const QString open = outside.path();
        QCOMPARE(::chmod(QFile::encodeName(open).constData(), 0777), 0);
        const QByteArray made = QFile::encodeName(open + "/s");
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(2);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un at{};
            at.sun_family = AF_UNIX;
            std::memcpy(at.sun_path, made.constData(), size_t(made.size()) + 1);
            if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 || ::listen(fd, 8) != 0)
                ::_exit(3);
            for (;;) {
                const int peer = ::accept(fd, nullptr, nullptr);
                if (peer >= 0)
                    ::close(peer);
            }
        }
        const bool bound = QTest::qWaitFor([&] { return QFileInfo::exists(QString::fromLocal8Bit(made)); }, 5000);
        const bool moved = bound && ::rename(made.constData(), QFile::encodeName(address).constData()) == 0;
        bool claimed = false;
        if (moved) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("held by another user"));
            SingleInstance instance(name);
            claimed = instance.claim();
        }
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        QVERIFY(moved);
        QVERIFY(claimed);
    }
};

QTEST_GUILESS_MAIN(HostSingleInstanceTest)
#include "host_single_instance_test.moc"
