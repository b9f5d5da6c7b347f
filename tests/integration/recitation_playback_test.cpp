#include "core/container/container.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/recitation_cache.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "features/enterpretations/presentation/providers/recitation_options_provider.h"
#include "support/coro_test.h"
#include "support/fake_verse_repository.h"
#include "support/heard_tones.h"
#include "support/http_test_server.h"
#include "support/mp3_fixture.h"
#include "support/sound_recording.h"
#include "support/test_environment.h"

#include <QtTest>

using namespace mirvale;

// Verses whose recitation comes from the local server instead of the recitation site.
class LocalVerses : public FakeVerseRepository
{
public:
    // Ends in a slash, since the bare file name, such as 002005.mp3, is appended to it.
    QString base;
    [[nodiscard]] QString getPlaybackUrl(qint64 chapter, qint64 verse) const override
    {
        return base + FakeVerseRepository::getPlaybackUrl(chapter, verse).section('/', -1);
    }
};

// The seven verses of the heard range, each 0.8 s of a pitch of its own.
const QList<int> kPitches{400, 550, 700, 850, 1000, 1150, 1300};

// The recitation holder over the real player, the real cache and a local server: real MP3 files,
// real decoding, and a sound server that records what a listener would hear.
class RecitationPlaybackTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    SoundRecording m_recording;
    HttpTestServer m_server;
    QByteArray m_tone;
    QHash<QString, QByteArray> m_pitched; // chapter 4's verses, by file name
    // Requests in order of arrival, including the one answered with 404; init clears it so that
    // each test sees only its own.
    QStringList m_served;

    std::shared_ptr<LocalVerses> m_verses;
    std::unique_ptr<Container> m_container;
    AudioPlayerProvider &holder() { return m_container->read(audioPlayerProvider); }

    // From one press of play on the range of pitches to its end, what was recorded.
    QByteArray reciteTheHeardRange()
    {
        const qint64 from = m_recording.frames();
        await(holder().play(4));
        if (!QTest::qWaitFor([&] { return holder().state().currentVerseNumber == 7; }, 15000)
            || !QTest::qWaitFor([&] { return !holder().isPlaying(); }, 15000))
            qWarning("the range was not recited to its end");
        return m_recording.settledSamples().mid(from * 4);
    }

    // Every verse heard in order, each 0.8 s / speed (±15 ms), at its own pitch (±2 %), with no
    // silence between them.
    static void expectHeardWhole(const QByteArray &heard, double speed)
    {
        const QList<HeardTone> tones = heardTones(heard, kPitches);
        const QString report = describe(tones);
        qInfo("heard: %s", qPrintable(report));
        QVERIFY2(tones.size() == kPitches.size(), qPrintable(report));
        for (int i = 0; i < tones.size(); ++i) {
            QVERIFY2(tones[i].frequency == kPitches[i], qPrintable(report));
            QVERIFY2(qAbs(tones[i].lengthMs() - 800 / speed) <= 15, qPrintable(report));
            QVERIFY2(qAbs(tones[i].measuredHz / kPitches[i] - 1) <= 0.02, qPrintable(report));
        }
        const QList<double> gaps = silencesWithin(heard, tones.first().begin, tones.last().end, 5);
        QVERIFY2(gaps.isEmpty(), qPrintable(QStringLiteral("silences of %1 ms in %2").arg(gaps.value(0)).arg(report)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_recording.start(), qPrintable(m_recording.errorString()));
        m_recording.useInThisProcess();
        m_tone = makeMp3(0.4, 660, m_env.home());
        QVERIFY2(!m_tone.isEmpty(), "lame could not encode the test tone");
        for (int verse = 1; verse <= kPitches.size(); ++verse)
            m_pitched.insert(QStringLiteral("004%1").arg(verse, 3, 10, QLatin1Char('0')),
                             makeMp3(0.8, kPitches[verse - 1], m_env.home()));
        m_server.server().Get(R"(/audio/(\d+)\.mp3)", [this](const httplib::Request &req, httplib::Response &res) {
            const QString name = QString::fromStdString(req.matches[1]);
            m_served << name;
            if (name == "003002") {
                res.status = 404;
                return;
            }
            res.set_content(m_pitched.value(name, m_tone).toStdString(), "audio/mpeg");
        });
        m_server.start();
    }

    void init()
    {
        m_served.clear();
        // Every test starts without kept verses, so what it hears comes from the server.
        QDir(RecitationCache().folder()).removeRecursively();
        m_verses = std::make_shared<LocalVerses>();
        m_verses->base = m_server.url("/audio/");
        m_verses->addRange(1, 2, 5, 7);
        m_verses->addRange(2, 2, 8, 9);
        m_verses->addRange(3, 3, 1, 3);
        m_verses->addRange(4, 4, 1, kPitches.size());
        auto verses = m_verses;
        m_container = std::make_unique<Container>(
            std::vector<Override>{override(verseRepositoryProvider, [verses](Container &) { return verses; })});
        await(m_container->read(localizationProvider).initialize());
    }

    // Destroys the player between tests while the shared server keeps running.
    void cleanup() { m_container.reset(); }

    void startsAtTheVerseChosen_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::newRow("from verse 5") << false;
        QTest::newRow("from verse 5, then the next verse at once") << true;
    }

    // A verse clicked recites the range from that verse on; "next" cuts the verse heard short and
    // goes on with the next one.
    void startsAtTheVerseChosen()
    {
        QFETCH(bool, skip);
        const qint64 from = m_recording.frames();
        await(holder().playFrom(4, 5));
        if (skip) {
            QVERIFY(QTest::qWaitFor([&] { return holder().isPlaying(); }, 5000));
            QTest::qWait(300);
            await(holder().next());
            QCOMPARE(holder().state().currentVerseNumber, 6);
        }
        QVERIFY(QTest::qWaitFor([&] { return holder().state().currentVerseNumber == 7; }, 15000));
        QVERIFY(QTest::qWaitFor([&] { return !holder().isPlaying(); }, 15000));
        const QList<HeardTone> tones = heardTones(m_recording.settledSamples().mid(from * 4), kPitches);
        const QString report = describe(tones);
        QList<int> heard;
        for (const HeardTone &tone : tones)
            heard << tone.frequency;
        QCOMPARE(heard, (QList<int>{1000, 1150, 1300}));
        // Verse 5 whole, or cut short by "next".
        QVERIFY2(skip ? tones.first().lengthMs() < 700 : qAbs(tones.first().lengthMs() - 800) <= 15,
                 qPrintable(report));
        QVERIFY2(qAbs(tones.at(1).lengthMs() - 800) <= 15, qPrintable(report));
    }

    // From one press of play, the range as a listener hears it: every verse in order and whole, one
    // right after the other, at the pitch it was recorded at whatever the speed.
    void rangeIsHeardWholeAndWithoutGaps_data()
    {
        QTest::addColumn<int>("speedIndex");
        QTest::addColumn<double>("speed");
        const QList<int> percents(std::begin(RecitationOptions::kSpeedsPercent),
                                  std::end(RecitationOptions::kSpeedsPercent));
        for (int percent : {100, 75, 150, 200})
            QTest::newRow(qPrintable(QStringLiteral("%1%").arg(percent)))
                << int(percents.indexOf(percent)) << percent / 100.0;
    }
    void rangeIsHeardWholeAndWithoutGaps()
    {
        QFETCH(int, speedIndex);
        QFETCH(double, speed);
        QVERIFY(speedIndex >= 0);
        m_container->read(recitationOptionsProvider).choose("speed", speedIndex);
        expectHeardWhole(reciteTheHeardRange(), speed);
        QCOMPARE(m_served.size(), kPitches.size()); // each verse fetched once
    }

    // Played again right after it ended, while the last of it still plays out or just after: heard
    // again, whole.
    void rangePlayedAgainRightAfterItsEndIsHeardWhole_data()
    {
        QTest::addColumn<int>("afterMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("a moment later") << 300;
        QTest::newRow("once the output is closed") << 1000;
    }
    void rangePlayedAgainRightAfterItsEndIsHeardWhole()
    {
        QFETCH(int, afterMs);
        reciteTheHeardRange();
        QTest::qWait(afterMs);
        expectHeardWhole(reciteTheHeardRange(), 1.0);
    }

    void recitesFiveToSevenAndStops()
    {
        await(holder().play(1));
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 6, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 7, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!holder().isPlaying(), 10000);
        // Leaves time for a late event to start or request another verse before the final state is
        // checked.
        QTest::qWait(500);
        QCOMPARE(holder().state().currentVerseNumber, 0); // nothing stays highlighted after the end
        QCOMPARE(holder().highlightedVerse(1), 0);
        QVERIFY(!holder().isPlayingRange(1)); // the button is back to play
        // Exactly the three verses of range 1, in order. 002008 is absent, so without the
        // continuous option range 2 is neither played nor fetched ahead.
        QCOMPARE(m_served, (QStringList{"002005", "002006", "002007"}));
    }

    void pauseThenPlayGoesOnAndContinues()
    {
        await(holder().play(1));
        QTRY_VERIFY_WITH_TIMEOUT(holder().isPlaying(), 10000);
        await(holder().pause());
        // The player may report the pause a little later, hence the polling. The verse number must
        // stay at 5, because a pause keeps the place, whereas the end of a range resets it to 0.
        QTRY_VERIFY(!holder().isPlaying());
        QCOMPARE(holder().state().currentVerseNumber, 5);
        await(holder().play(1));
        QTRY_VERIFY_WITH_TIMEOUT(holder().isPlaying(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 7, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!holder().isPlaying(), 10000);
        QCOMPARE(m_served.count("002005"), 1); // the paused verse went on; it was not fetched again
    }

    void missingVerseIsReportedOnceAndSkipped()
    {
        ToastController *toasts = m_container->read(contextServiceProvider).toasts();
        const int before = toasts->serial();
        await(holder().play(3));
        QTRY_COMPARE_WITH_TIMEOUT(toasts->text(),
                                  m_container->read(localizationProvider).translate("Recitation_missing"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 3, 10000); // went on after 3:2
        QTRY_VERIFY_WITH_TIMEOUT(!holder().isPlaying(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 0, 10000);
        QCOMPARE(toasts->serial(), before + 1); // reported once
        QVERIFY(m_served.contains("003002"));
        QVERIFY(m_served.contains("003003"));
    }

    void anotherRangeTakesOver()
    {
        await(holder().play(1));
        QTRY_VERIFY_WITH_TIMEOUT(holder().isPlaying(), 10000);
        // Starts range 2 while range 1 is still being recited. The checks below do not poll: the
        // state must already have switched when play returns.
        await(holder().play(2));
        QCOMPARE(holder().state().rangeId, std::optional<qint64>(2));
        QCOMPARE(holder().state().currentVerseNumber, 8);
        QCOMPARE(holder().highlightedVerse(1), 0);
        QList<qint64> recited;
        // Packs range and verse into one number: range 1, verse 6 becomes 1006 and range 2, verse
        // 9 becomes 2009. A leftover step of the first range would therefore show up as 1006.
        connect(&holder(), &AudioPlayerProvider::stateChanged, this,
                [&] { recited << holder().currentRangeId() * 1000 + holder().currentVerseNumber(); });
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 9, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 0, 10000);
        // The lambda writes to a local list, so the connection must end before the list goes out
        // of scope.
        disconnect(&holder(), &AudioPlayerProvider::stateChanged, this, nullptr);
        QVERIFY(!recited.contains(1006)); // range 1 did not go on
    }

    // The sound server goes away in the middle of the range: said once, and the recitation stops
    // instead of running through the rest. (Last: the process's sound server is gone after it.)
    void lostOutputStopsTheRecitationOnce()
    {
        ToastController *toasts = m_container->read(contextServiceProvider).toasts();
        const int before = toasts->serial();
        await(holder().play(4));
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 2, 10000);
        m_recording.stop();
        QTRY_VERIFY_WITH_TIMEOUT(!holder().isPlaying(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(toasts->serial(), before + 1, 5000);
        QCOMPARE(toasts->text(), m_container->read(localizationProvider).translate("Recitation_no_output"));
        QCOMPARE(holder().state().currentVerseNumber, 0);
        QTest::qWait(2000);
        QCOMPARE(toasts->serial(), before + 1); // once
        QVERIFY(m_served.size() <= 3);          // it did not run on through the range
    }
};

QTEST_GUILESS_MAIN(RecitationPlaybackTest)
#include "recitation_playback_test.moc"
