/*
 * Plays verse ranges through the real audio player, with MP3 files fetched from a local HTTP
 * server, and checks what the holder reports along the way. One server serves the whole run, while
 * each test gets a new container and an empty cache. Playback goes on in the event loop after play
 * returns, so the tests poll the holder's state with a timeout and then compare the list of verses
 * the server was asked for.
 */
#include "core/container/container.h"
#include "core/platform/qt_audio_player.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/recitation_cache.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "support/coro_test.h"
#include "support/fake_verse_repository.h"
#include "support/http_test_server.h"
#include "support/mp3_fixture.h"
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

// The recitation holder over the real player: real MP3 files, real decoding, a null sink.
class RecitationPlaybackTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    HttpTestServer m_server;
    QByteArray m_tone;
    // Requests in order of arrival, including the one answered with 404; init clears it so that
    // each test sees only its own.
    QStringList m_served;

    std::shared_ptr<LocalVerses> m_verses;
    std::unique_ptr<Container> m_container;
    AudioPlayerProvider &holder() { return m_container->read(audioPlayerProvider); }

private slots:
    void initTestCase()
    {
        m_tone = makeMp3(0.4, 660, m_env.home());
        QVERIFY2(!m_tone.isEmpty(), "lame could not encode the test tone");
        // The route has to be in place before the server starts. The pattern captures the six
        // digits: 003002 is chapter 3, verse 2, the one verse that is missing.
        m_server.server().Get(R"(/audio/(\d+)\.mp3)", [this](const httplib::Request &req, httplib::Response &res) {
            m_served << QString::fromStdString(req.matches[1]);
            if (req.matches[1] == "003002") {
                res.status = 404;
                return;
            }
            res.set_content(m_tone.toStdString(), "audio/mpeg");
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
        // Range 3 has the missing verse in the middle, so a test can see both the failure and the
        // recitation going on after it.
        m_verses->addRange(3, 3, 1, 3);
        auto verses = m_verses;
        m_container = std::make_unique<Container>(
            std::vector<Override>{override(verseRepositoryProvider, [verses](Container &) { return verses; })});
        await(m_container->read(localizationProvider).initialize());
    }

    // Destroys the player between tests while the shared server keeps running.
    void cleanup() { m_container.reset(); }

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
        // Remembered so that the test can count toasts: one missing verse may raise the serial by
        // one and no more.
        const int before = toasts->serial();
        await(holder().play(3));
        QTRY_COMPARE_WITH_TIMEOUT(toasts->text(),
                                  m_container->read(localizationProvider).translate("Server_conn_failed"), 10000);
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
};

QTEST_GUILESS_MAIN(RecitationPlaybackTest)
#include "recitation_playback_test.moc"
