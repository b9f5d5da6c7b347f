// One running program per user and settings folder: the socket name, and a later start handing over.
#include "single_instance.h"

#include "support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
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
        // A bare name: Qt puts it in the temporary folder (a Unix socket path is at most 107 bytes).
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
        const QByteArray path = QDir(QDir::tempPath()).filePath(name).toLocal8Bit();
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
};

QTEST_GUILESS_MAIN(HostSingleInstanceTest)
#include "host_single_instance_test.moc"
