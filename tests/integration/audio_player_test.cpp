/*
 * Plays short tones through RecitationAudioPlayer and checks its signals and states against a
 * recording of what the sound server received. The recording and the two tone files are made once
 * in initTestCase and shared by the tests. Each listening test notes the recording's frame count
 * before it plays and looks only at the samples after that, so earlier tests do not disturb it.
 * Each test has a player of its own.
 */
#include "core/platform/audio/recitation_audio_player.h"
#include "support/coro_test.h"
#include "support/heard_tones.h"
#include "support/mp3_fixture.h"
#include "support/sound_recording.h"
#include "support/test_environment.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace mirvale;

// The player over real files and a real sound server, judged by what the server played.
class AudioPlayerTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    SoundRecording m_recording;
    QUrl m_low;  // 0.6 s at 440 Hz
    QUrl m_high; // 0.6 s at 880 Hz

    QUrl toneFile(double seconds, int frequency)
    {
        // The returned bytes tell only whether the encoding worked. The URL names the file in the
        // home folder by its frequency, so two tones of one frequency would share a file.
        const QByteArray mp3 = makeMp3(seconds, frequency, m_env.home());
        return mp3.isEmpty() ? QUrl()
                             : QUrl::fromLocalFile(m_env.home() + QStringLiteral("/tone-%1.mp3").arg(frequency));
    }

    // What was recorded since frame from.
    QList<HeardTone> heardFrom(qint64 from, const QList<int> &frequencies = {440, 880})
    {
        // One frame takes 4 bytes in the recording: frame 1000 begins at byte 4000.
        return heardTones(m_recording.settledSamples().mid(from * 4), frequencies);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_recording.start(), qPrintable(m_recording.errorString()));
        m_recording.useInThisProcess();
        m_low = toneFile(0.6, 440);
        m_high = toneFile(0.6, 880);
        QVERIFY2(m_low.isValid() && m_high.isValid(), "lame could not encode the test tones");
    }

    void playsToTheEndOnce()
    {
        RecitationAudioPlayer player;
        // The spies are in place before play, so no early signal is missed.
        QSignalSpy completed(&player, &AudioPlayer::completed);
        QSignalSpy failed(&player, &AudioPlayer::failed);
        const qint64 from = m_recording.frames();
        await(player.play(m_low));
        QCOMPARE(player.state(), AudioPlayer::State::Playing);
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 10000);
        // Completed once the last sample has been played, not when it was decoded.
        const QList<HeardTone> heard = heardFrom(from);
        QVERIFY2(heard.size() == 1, qPrintable(describe(heard)));
        // Between 585 and 615 ms passes, so a cut end or a repeated piece longer than 15 ms is
        // noticed.
        QVERIFY2(qAbs(heard[0].lengthMs() - 600) <= 15, qPrintable(describe(heard)));
        // Time for a second completion to turn up, if there were one.
        QTest::qWait(300);
        QCOMPARE(completed.size(), 1);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(player.state(), AudioPlayer::State::Completed);

        // The same file again plays again from its start.
        await(player.play(m_low));
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 2, 10000);
    }

    // A pause stops the sound where it is and play goes on from there: nothing lost, nothing twice.
    void pauseAndResumeLoseNothing()
    {
        RecitationAudioPlayer player;
        QSignalSpy completed(&player, &AudioPlayer::completed);
        const qint64 from = m_recording.frames();
        await(player.play(m_low));
        // The pause falls well inside the 600 ms tone, so there is sound to hear on both sides of
        // it.
        QTest::qWait(250);
        await(player.pause());
        QCOMPARE(player.state(), AudioPlayer::State::Paused);
        QTest::qWait(500);
        await(player.resume());
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, 10000);
        const QByteArray pcm = m_recording.settledSamples().mid(from * 4);
        const QList<HeardTone> heard = heardTones(pcm, {440});
        QVERIFY2(heard.size() == 2, qPrintable(describe(heard))); // before and after the pause
        const double total = heard[0].lengthMs() + heard[1].lengthMs();
        // The two parts together must give the whole tone, 580 to 620 ms. Lost samples make the
        // sum shorter and repeated ones make it longer.
        QVERIFY2(qAbs(total - 600) <= 20, qPrintable(QString::number(total)));
        const double pause = double(heard[1].begin - heard[0].end) * 1000 / SoundRecording::kRate;
        // The wait was 500 ms, and 100 ms of that are left as slack for pause and resume to take
        // effect. The difference in frames, times 1000 and divided by the rate, gives
        // milliseconds.
        QVERIFY2(pause >= 400, qPrintable(QString::number(pause)));
    }

    // A readied source follows without a sample between them, or after exactly the silence asked for.
    void readiedSourceFollows_data()
    {
        QTest::addColumn<int>("silenceMs");
        QTest::newRow("gapless") << 0;
        QTest::newRow("after a pause") << 300;
    }
    void readiedSourceFollows()
    {
        QFETCH(int, silenceMs);
        RecitationAudioPlayer player;
        QSignalSpy completed(&player, &AudioPlayer::completed);
        // Starts the second tone from inside the first completion. The spy was connected earlier,
        // so it has already counted this signal and its size is 1. At the second completion it is
        // 2, and nothing more is started.
        connect(&player, &AudioPlayer::completed, this, [&] {
            if (completed.size() == 1)
                QCoro::connect(player.play(m_high), this, [] {});
        });
        const qint64 from = m_recording.frames();
        await(player.play(m_low));
        // Called while the first tone is still playing, so the player knows the next source and
        // the silence before that tone ends.
        player.prepare(m_high, silenceMs);
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 2, 10000);
        const QByteArray pcm = m_recording.settledSamples().mid(from * 4);
        const QList<HeardTone> heard = heardTones(pcm, {440, 880});
        QVERIFY2(heard.size() == 2, qPrintable(describe(heard)));
        QCOMPARE(heard[0].frequency, 440);
        QCOMPARE(heard[1].frequency, 880);
        const double between = double(heard[1].begin - heard[0].end) * 1000 / SoundRecording::kRate;
        // For 300 ms asked, 294 to 306 pass; for 0, at most 6 ms either way.
        QVERIFY2(qAbs(between - silenceMs) <= 6, qPrintable(QString::number(between)));
        // The distance between the tones says nothing about holes inside them, so the whole
        // stretch is searched.
        if (silenceMs == 0)
            QVERIFY(silencesWithin(pcm, heard[0].begin, heard[1].end, 5).isEmpty());
        QVERIFY2(qAbs(heard[1].lengthMs() - 600) <= 15, qPrintable(QString::number(heard[1].lengthMs())));
        QCOMPARE(player.state(), AudioPlayer::State::Completed);
    }

    void releaseSilencesAtOnce()
    {
        RecitationAudioPlayer player;
        QSignalSpy completed(&player, &AudioPlayer::completed);
        const qint64 from = m_recording.frames();
        await(player.play(m_low));
        QTest::qWait(200);
        await(player.release());
        QCOMPARE(player.state(), AudioPlayer::State::Stopped);
        // Longer than the 400 ms or so left of the tone, so a completion that still came at its
        // natural end would be counted.
        QTest::qWait(900);
        QCOMPARE(completed.size(), 0); // a stop we asked for is no completion
        const QList<HeardTone> heard = heardFrom(from);
        QVERIFY2(heard.size() == 1, qPrintable(describe(heard)));
        // About 200 ms were played before the release. The limit leaves room for a delay but stays
        // well below the full 600 ms.
        QVERIFY2(heard[0].lengthMs() < 450, qPrintable(QString::number(heard[0].lengthMs())));
    }

    void unreadableFilesFail_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("no MP3") << QByteArray("<html>not found</html>");
        QTest::newRow("empty") << QByteArray();
        // The dash is no content but a mark for the test below: no file is written at all.
        QTest::newRow("missing") << QByteArray("-");
    }
    void unreadableFilesFail()
    {
        QFETCH(QByteArray, content);
        const QString path = m_env.home() + "/bad.mp3";
        // All rows use the same path, so the file of the row before has to go, or the missing case
        // would find it.
        QFile::remove(path);
        if (content != "-") {
            // The file object ends with this block, which closes it and writes out its buffer
            // before the player opens the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        RecitationAudioPlayer player;
        QSignalSpy completed(&player, &AudioPlayer::completed);
        QSignalSpy failed(&player, &AudioPlayer::failed);
        await(player.play(QUrl::fromLocalFile(path)));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 5000);
        // A wait after the first failure, to show that it is reported once and that no completion
        // follows.
        QTest::qWait(300);
        QCOMPARE(failed.size(), 1);
        QCOMPARE(completed.size(), 0);
        QCOMPARE(player.state(), AudioPlayer::State::Stopped);
    }
};

QTEST_GUILESS_MAIN(AudioPlayerTest)
#include "audio_player_test.moc"
