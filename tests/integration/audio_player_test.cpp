/*
 * Plays a short tone from a local HTTP server through QtAudioPlayer and checks the signals and
 * states that follow. initTestCase() encodes the tone and starts the server once; the tests then
 * share both, and each makes a player of its own. Signal spies count completions and failures
 * while the event loop runs, and a further wait after the expected signal gives a surplus one time
 * to show up.
 */
#include "core/platform/qt_audio_player.h"
#include "support/http_test_server.h"
#include "support/mp3_fixture.h"
#include "support/test_environment.h"
#include "support/coro_test.h"

#include <QSignalSpy>
#include <QtTest>

using namespace mirvale;

// Real decoding and output through GStreamer into the PulseAudio null sink.
class AudioPlayerTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    HttpTestServer m_server;
    // Filled before the server starts and only read afterwards, since the request handler may run
    // on a server thread.
    QByteArray m_tone;

private slots:
    void initTestCase()
    {
        m_tone = makeMp3(0.6, 440, m_env.home());
        QVERIFY2(!m_tone.isEmpty(), "lame could not encode the test tone");
        // Any number gets the same tone, so tests can use different addresses freely; 404404 is
        // the one that is answered with 404.
        m_server.server().Get(R"(/audio/(\d+)\.mp3)", [this](const httplib::Request &req, httplib::Response &res) {
            if (req.matches[1] == "404404") {
                res.status = 404;
                return;
            }
            res.set_content(m_tone.toStdString(), "audio/mpeg");
        });
        m_server.start();
    }

    void playsToTheEndOnce()
    {
        QtAudioPlayer player;
        QSignalSpy completed(&player, &AudioPlayer::completed);
        QSignalSpy states(&player, &AudioPlayer::stateChanged);
        QSignalSpy failed(&player, &AudioPlayer::failed);
        await(player.play(QUrl(m_server.url("/audio/002005.mp3"))));
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 10000);
        // QTRY_COMPARE stops at the first match, so a second completion would go unseen without
        // this wait.
        QTest::qWait(300);
        QCOMPARE(completed.size(), 1);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(states.first().first().value<AudioPlayer::State>(), AudioPlayer::State::Playing);
        QCOMPARE(player.state(), AudioPlayer::State::Completed);

        // The same address again plays again from its start.
        await(player.play(QUrl(m_server.url("/audio/002005.mp3"))));
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 2, 10000);
    }

    void pauseResumeAndStop()
    {
        QtAudioPlayer player;
        QSignalSpy completed(&player, &AudioPlayer::completed);
        await(player.play(QUrl(m_server.url("/audio/002006.mp3"))));
        // Playback starts asynchronously; pausing before the player reports Playing would test
        // something else.
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), AudioPlayer::State::Playing, 10000);
        await(player.pause());
        QTRY_COMPARE(player.state(), AudioPlayer::State::Paused);
        await(player.resume());
        QTRY_COMPARE(player.state(), AudioPlayer::State::Playing);
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 10000);

        await(player.play(QUrl(m_server.url("/audio/002007.mp3"))));
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), AudioPlayer::State::Playing, 10000);
        await(player.release());
        QCOMPARE(player.state(), AudioPlayer::State::Stopped);
        // Longer than the tone, so if it had gone on playing after release(), its completion would
        // arrive within this wait.
        QTest::qWait(900);
        QCOMPARE(completed.size(), 1); // a stop we asked for is no completion
    }

    void missingFileFails()
    {
        QtAudioPlayer player;
        QSignalSpy completed(&player, &AudioPlayer::completed);
        QSignalSpy failed(&player, &AudioPlayer::failed);
        await(player.play(QUrl(m_server.url("/audio/404404.mp3"))));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
        QTest::qWait(300);
        QCOMPARE(completed.size(), 0);
        QVERIFY(player.state() != AudioPlayer::State::Playing);
    }

    // A missing file right after one that played, as the next verse of a range.
    void missingFileAfterOneThatPlayedFails()
    {
        QtAudioPlayer player;
        QSignalSpy completed(&player, &AudioPlayer::completed);
        QSignalSpy failed(&player, &AudioPlayer::failed);
        // Starts the missing file from inside the completed signal, as a player moving to the next
        // verse does. A slot cannot wait for the coroutine, so QCoro::connect takes the task with
        // an empty callback.
        connect(&player, &AudioPlayer::completed, this,
                [&player, this] { QCoro::connect(player.play(QUrl(m_server.url("/audio/404404.mp3"))), this, [] {}); });
        await(player.play(QUrl(m_server.url("/audio/002005.mp3"))));
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
        QTest::qWait(300);
        QVERIFY(player.state() != AudioPlayer::State::Playing);
    }

    // A prepared source starts when played, and plays to its end like any other.
    void preparedSourcePlaysNext()
    {
        QtAudioPlayer player;
        QSignalSpy completed(&player, &AudioPlayer::completed);
        const QUrl first(m_server.url("/audio/002005.mp3"));
        const QUrl second(m_server.url("/audio/002006.mp3"));
        // The spy was connected before this slot, so its count already includes the signal being
        // handled: 1 after the first source, 2 after the second. Without the check, the second
        // source would be started again at each completion.
        connect(&player, &AudioPlayer::completed, this, [&] {
            if (completed.size() == 1)
                QCoro::connect(player.play(second), this, [] {});
        });
        await(player.play(first));
        player.prepare(second);
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 2, 10000);
        QTest::qWait(300);
        // Two sources, two completions: preparing the second must not add one of its own.
        QCOMPARE(completed.size(), 2);
        QCOMPARE(player.state(), AudioPlayer::State::Completed);
    }
};

QTEST_GUILESS_MAIN(AudioPlayerTest)
#include "audio_player_test.moc"
