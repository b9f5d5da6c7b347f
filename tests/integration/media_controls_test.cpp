/*
 * Plays a recitation inside the test process and checks over D-Bus that the MPRIS player reports
 * it and steers it. Each test gets a fresh container whose audio player, verses, ranges and
 * recitation cache are fakes, with the system controls started on top of it. A test normally
 * starts a range directly through the provider, then sends commands and reads properties over the
 * bus, and compares these with the provider's own state. Effects of a command are polled for,
 * since they may come after the call's reply.
 */
#include "core/container/container.h"
#include "features/enterpretations/presentation/media_controls/mpris/mpris_media_controls.h"
#include "core/services/localization.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "features/settings/presentation/providers/script_provider.h"
#include "features/enterpretations/presentation/providers/recitation_options_provider.h"
#include "support/coro_test.h"
#include "support/fake_audio_player.h"
#include "support/fake_recitation_cache.h"
#include "support/fake_verse_ranges.h"
#include "support/fake_verse_repository.h"
#include "support/test_environment.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QtTest>

using namespace mirvale;

// The recitation as an MPRIS player on a real (private) session bus, read and driven as a desktop
// panel would: through the bus, by name.
class MediaControlsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_home; // the continuous-play switch is kept in its settings
    // Shared with the container's override, so a test that ends a verse or reads the recorded
    // calls does so on the very object the recitation plays through.
    std::shared_ptr<FakeAudioPlayer> m_player;
    std::unique_ptr<Container> m_container;
    // Started on the container, so it must go before it; being declared after it, it is also
    // destroyed first by default.
    std::unique_ptr<SystemMediaControls> m_controls;

    AudioPlayerProvider &holder() { return m_container->read(audioPlayerProvider); }

    QVariant property(const QString &name)
    {
        QDBusInterface props(MprisMediaControls::kServiceName, MprisMediaControls::kObjectPath,
                             "org.freedesktop.DBus.Properties");
        QDBusReply<QVariant> reply = props.call("Get", "org.mpris.MediaPlayer2.Player", name);
        // An error reply becomes an invalid QVariant, which reads as an empty string or as false.
        return reply.isValid() ? reply.value() : QVariant();
    }
    void call(const QString &method)
    {
        QDBusInterface player(MprisMediaControls::kServiceName, MprisMediaControls::kObjectPath,
                              "org.mpris.MediaPlayer2.Player");
        // The call is answered by this very process: wait for the answer without blocking its loop.
        QDBusPendingCall pending = player.asyncCall(method);
        // An error reply counts as finished too, so this only shows that the call was answered;
        // what it did is checked by the caller.
        QTRY_VERIFY(pending.isFinished());
    }

private slots:
    // Without a bus this fails once here, and Qt Test then runs none of the tests.
    void initTestCase() { QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus"); }

    void init()
    {
        m_home = std::make_unique<TestEnvironment>();
        m_player = std::make_shared<FakeAudioPlayer>();
        auto verses = std::make_shared<FakeVerseRepository>();
        // Verses 5 to 7 and 8 to 9 of chapter 2 adjoin, so continuous play can cross from range 10
        // into range 11 and back.
        verses->addRange(10, 2, 5, 7);
        verses->addRange(11, 2, 8, 9);
        auto player = m_player;
        m_container = std::make_unique<Container>(std::vector<Override>{
            override(audioPlayerServiceProvider, [player](Container &) { return player; }),
            override(verseRepositoryProvider, [verses](Container &) { return verses; }),
            override(rangeRepositoryProvider,
                     [verses](Container &) { return std::make_shared<FakeVerseRanges>(verses); }),
            override(recitationCacheProvider, [](Container &) { return std::make_shared<FakeRecitationCache>(); }),
        });
        await(m_container->read(localizationProvider).initialize());
        m_controls = SystemMediaControls::start(*m_container);
        QVERIFY(m_controls);
    }

    void cleanup()
    {
        // The reverse of the order in init: the controls hold on to the container's recitation,
        // and the container's settings live in the environment.
        m_controls.reset();
        m_container.reset();
        m_home.reset();
    }

    QString title()
    {
        QDBusInterface props(MprisMediaControls::kServiceName, MprisMediaControls::kObjectPath,
                             "org.freedesktop.DBus.Properties");
        const QDBusReply<QVariant> reply = props.call("Get", "org.mpris.MediaPlayer2.Player", "Metadata");
        // The map travels inside a variant and arrives still marshalled as a QDBusArgument, so it
        // has to be cast before its keys can be read.
        return qdbus_cast<QVariantMap>(reply.value().value<QDBusArgument>()).value("xesam:title").toString();
    }

    void showsTheVerseBeingRecited()
    {
        QCOMPARE(property("PlaybackStatus").toString(), QStringLiteral("Stopped"));
        await(holder().play(10));
        QCOMPARE(property("PlaybackStatus").toString(), QStringLiteral("Playing"));
        // The chapter by its name, as the chapter list gives it.
        const QString sura = QStringLiteral("第二章 黄牛章");
        QDBusInterface props(MprisMediaControls::kServiceName, MprisMediaControls::kObjectPath,
                             "org.freedesktop.DBus.Properties");
        QDBusReply<QVariant> reply = props.call("Get", "org.mpris.MediaPlayer2.Player", "Metadata");
        QVERIFY(reply.isValid());
        const QVariantMap metadata = qdbus_cast<QVariantMap>(reply.value().value<QDBusArgument>());
        QCOMPARE(metadata.value("xesam:title").toString(), sura + " 2:5");
        // Ending verse 5 moves the recitation on to verse 6 by itself; the title is read straight
        // afterwards, without polling.
        m_player->finish();
        const QVariantMap next =
            qdbus_cast<QVariantMap>(QDBusReply<QVariant>(props.call("Get", "org.mpris.MediaPlayer2.Player", "Metadata"))
                                        .value()
                                        .value<QDBusArgument>());
        QCOMPARE(next.value("xesam:title").toString(), sura + " 2:6");
    }

    // The title follows the reader's script, as the chapter list does, and is announced again.
    void titleInTheReadersScript()
    {
        await(holder().play(10));
        m_container->read(scriptProvider).select(int(ScriptChoice::Taiwan));
        QDBusInterface props(MprisMediaControls::kServiceName, MprisMediaControls::kObjectPath,
                             "org.freedesktop.DBus.Properties");
        // Each try sends a new Get, so the title of the verse already playing is seen to change
        // from 黄 to 黃 without being played again.
        QTRY_COMPARE(
            qdbus_cast<QVariantMap>(QDBusReply<QVariant>(props.call("Get", "org.mpris.MediaPlayer2.Player", "Metadata"))
                                        .value()
                                        .value<QDBusArgument>())
                .value("xesam:title")
                .toString(),
            QStringLiteral("第二章 黃牛章 2:5"));
    }

    void controlsDriveTheRecitation()
    {
        await(holder().play(10));
        call("PlayPause");
        QTRY_VERIFY(!holder().isPlaying());
        QCOMPARE(property("PlaybackStatus").toString(), QStringLiteral("Paused"));
        call("Play");
        QTRY_VERIFY(holder().isPlaying());
        // A resume as the last call shows that Play went on with the paused verse and did not
        // start the range over.
        QCOMPARE(m_player->calls.last(), QStringLiteral("resume"));
        call("Pause");
        QTRY_VERIFY(!holder().isPlaying());
        call("Stop");
        // Zero stands for no range being recited.
        QTRY_COMPARE(holder().currentRangeId(), 0);
        QCOMPARE(property("PlaybackStatus").toString(), QStringLiteral("Stopped"));
    }

    void nextAndPreviousWhereTheRecitationGoesOn_data()
    {
        QTest::addColumn<bool>("continuous");
        QTest::newRow("one range") << false;
        QTest::newRow("continuous play") << true;
    }

    // Next and previous move by a verse within the range; past its ends only with continuous play,
    // into the neighbouring range, and the desktop is told whether they can.
    void nextAndPreviousWhereTheRecitationGoesOn()
    {
        QFETCH(bool, continuous);
        m_container->read(recitationOptionsProvider).setContinuous(continuous);
        const QString chapter = QStringLiteral("第二章 黄牛章 ");
        QCOMPARE(property("CanGoNext").toBool(), false); // nothing recited
        await(holder().play(10));
        QCOMPARE(title(), chapter + "2:5");
        QCOMPARE(property("CanGoPrevious").toBool(), continuous); // verse 4 is in the range before
        QCOMPARE(property("CanGoNext").toBool(), true);
        call("Next");
        QTRY_COMPARE(title(), chapter + "2:6");
        QTRY_VERIFY(holder().isPlaying());
        QCOMPARE(property("CanGoPrevious").toBool(), true);
        call("Previous");
        QTRY_COMPARE(title(), chapter + "2:5");
        // Each call waits for its reply, so the two steps are taken in turn: 5 to 6, then 6 to 7.
        call("Next");
        call("Next");
        QTRY_COMPARE(title(), chapter + "2:7");
        QCOMPARE(property("CanGoNext").toBool(), continuous);
        call("Next");
        if (!continuous) {
            // The title must stay as it is, so there is no change to poll for; the wait gives a
            // wrong step time to show.
            QTest::qWait(100);
            QCOMPARE(title(), chapter + "2:7"); // the range's last verse: nowhere to go
            return;
        }
        QTRY_COMPARE(title(), chapter + "2:8");
        QCOMPARE(holder().currentRangeId(), 11);
        QTRY_VERIFY(holder().isPlaying());
        call("Previous");
        // Going back from verse 8, the first of range 11, lands on the last verse of range 10 and
        // not on its start at verse 5.
        QTRY_COMPARE(title(), chapter + "2:7");
        QCOMPARE(holder().currentRangeId(), 10);
    }
};

// Needs no display, but still gives the test the application object and event loop that D-Bus
// delivery relies on.
QTEST_GUILESS_MAIN(MediaControlsTest)
#include "media_controls_test.moc"
