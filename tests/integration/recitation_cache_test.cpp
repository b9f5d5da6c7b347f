/*
 * Runs the recitation cache, the audio player's holder and the chapter download against a local
 * HTTP server that answers with one generated tone for nearly every verse. Before each test, init
 * starts a server, empties the cache folder and builds a container whose verses point at that
 * server. The tests then stop the server, break a connection or damage a kept file, and watch the
 * holder's state, the toasts and the cache. The list of served verses is what tells a kept file
 * from a fetched one.
 */
#include "core/container/container.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/recitation_cache.h"
#include "core/services/storage_service.h"
#include "features/enterpretations/presentation/components/recitation/chapter_download.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "features/enterpretations/presentation/providers/recitation_options_provider.h"
#include "support/coro_test.h"
#include "support/fake_verse_ranges.h"
#include "support/fake_verse_repository.h"
#include "support/http_test_server.h"
#include "support/mp3_fixture.h"
#include "support/test_environment.h"

#include <QtTest>

#include <atomic>

using namespace mirvale;

namespace {
// Verses whose recitation comes from the local server instead of the recitation site.
class LocalVerses : public FakeVerseRepository
{
public:
    // Must end in a slash, because the file name is appended directly: "/audio/" and "002005.mp3"
    // for chapter 2, verse 5.
    QString base;
    [[nodiscard]] QString getPlaybackUrl(qint64 chapter, qint64 verse) const override
    {
        return base + FakeVerseRepository::getPlaybackUrl(chapter, verse).section('/', -1);
    }
};

// Runs f and returns the kind of fetch error it threw. If f finishes normally a logic_error is
// thrown, so a fetch that unexpectedly succeeds fails the test; other exceptions pass through.
RecitationFetchError::Kind kindOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const RecitationFetchError &e) {
        return e.kind();
    }
    throw std::logic_error("no fetch error");
}
} // namespace

// The verse files kept for listening without the network, over a real server and real playback into
// the null sink: kept, trimmed, checked, fetched again, and played with the server gone.
class RecitationCacheTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    QByteArray m_tone;
    // Held by pointer so that a test can stop the server and put a new one in its place halfway
    // through.
    std::unique_ptr<HttpTestServer> m_server;
    // Verse numbers in the order they were requested, including those answered with an error,
    // since the handler records before it decides.
    QStringList m_served;
    // Atomic because the test sets it while the server's thread reads it.
    std::atomic<bool> m_dropping{false};

    std::shared_ptr<LocalVerses> m_verses;
    std::unique_ptr<Container> m_container;
    // These helpers read through m_container, so they work only between init and cleanup.
    AudioPlayerProvider &holder() { return m_container->read(audioPlayerProvider); }
    RecitationCache &cache() { return m_container->read(recitationCacheProvider); }
    QString failureToast() { return m_container->read(localizationProvider).translate("Server_conn_failed"); }

    // Replaces any earlier server with a new one that has the same route. It leaves m_served
    // alone, so counts carry on across a restart within one test.
    void startServer()
    {
        m_server = std::make_unique<HttpTestServer>();
        m_server->server().Get(R"(/audio/(\d+)\.mp3)", [this](const httplib::Request &req, httplib::Response &res) {
            const std::string verse = req.matches[1];
            m_served << QString::fromStdString(verse);
            if (verse == "001404") {
                res.status = 404;
            } else if (verse == "001666") {
                // The status stays at 200, so the cache has to recognise from the answer itself
                // that this is not sound.
                res.set_content("<html><body>Not here</body></html>", "text/html");
            } else if (verse == "002006" && m_dropping) {
                // The connection breaks in the middle of the file.
                const std::string half = m_tone.left(m_tone.size() / 2).toStdString();
                // Announces the full size but delivers only half: for a tone of 4000 bytes, 2000
                // are written on the first call, and returning false makes httplib give up the
                // connection. The client sees a body shorter than promised.
                res.set_content_provider(m_tone.size(), "audio/mpeg",
                                         [half](size_t offset, size_t, httplib::DataSink &sink) {
                                             if (offset == 0)
                                                 sink.write(half.data(), half.size());
                                             return false;
                                         });
            } else {
                res.set_content(m_tone.toStdString(), "audio/mpeg");
            }
        });
        m_server->start();
    }

private slots:
    void initTestCase()
    {
        // Encoded once and shared by all tests. If this check fails, Qt Test skips the test
        // functions instead of letting each fail on empty sound.
        m_tone = makeMp3(0.3, 550, m_env.home());
        QVERIFY2(!m_tone.isEmpty(), "lame could not encode the test tone");
    }

    void init()
    {
        m_served.clear();
        m_dropping = false;
        // The server comes first because the base address of the verses is taken from it below.
        startServer();
        // A temporary cache object is used just to learn the default folder, which is emptied
        // before the container creates its own cache.
        QDir(RecitationCache().folder()).removeRecursively();
        m_verses = std::make_shared<LocalVerses>();
        m_verses->base = m_server->url("/audio/");
        // Range 1 is chapter 2, verses 5 to 7, and range 2 continues with verses 8 and 9, so
        // continuous recitation has somewhere to go after verse 7.
        m_verses->addRange(1, 2, 5, 7);
        m_verses->addRange(2, 2, 8, 9);
        auto verses = m_verses;
        const QString settings = m_env.home() + "/settings.json";
        // Options stored by an earlier test, such as continuous recitation, must not reach the
        // next one.
        QFile::remove(settings);
        auto ranges = std::make_shared<FakeVerseRanges>(m_verses);
        m_container = std::make_unique<Container>(std::vector<Override>{
            override(verseRepositoryProvider, [verses](Container &) { return verses; }),
            override(rangeRepositoryProvider, [ranges](Container &) { return ranges; }),
            override(storageServiceProvider,
                     [settings](Container &) { return std::make_shared<StorageService>(settings); }),
        });
        await(m_container->read(localizationProvider).initialize());
        await(m_container->read(storageServiceProvider).initialize());
    }

    void cleanup()
    {
        // The container goes first, so the player and the cache are gone before the server they
        // fetch from.
        m_container.reset();
        m_server.reset();
    }

    void folderIsInTheUsersCacheFolder()
    {
        // Also shows that the folder init deletes lies inside the test's own home.
        QVERIFY(cache().folder().startsWith(m_env.home() + "/cache/"));
        // The default limit is 500 MiB, 524288000 bytes. The LL suffix gives the 64-bit type that
        // QCOMPARE needs on both sides.
        QCOMPARE(m_container->read(recitationOptionsProvider).cacheLimitBytes(), 500LL * 1024 * 1024);
    }

    void fetchFailures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("kind");
        // The kinds travel as int, which spares registering the enum as a meta type for the data
        // table.
        QTest::newRow("missing") << "001404.mp3" << false << int(RecitationFetchError::Kind::Missing);
        QTest::newRow("a web page") << "001666.mp3" << false << int(RecitationFetchError::Kind::NotAudio);
        QTest::newRow("nobody listening") << "002005.mp3" << true << int(RecitationFetchError::Kind::Network);
    }
    void fetchFailures()
    {
        QFETCH(QString, file);
        QFETCH(bool, refused);
        QFETCH(int, kind);
        // The refused row uses a port nobody listens on, so the connection fails before any HTTP
        // answer exists.
        const QUrl remote(refused ? QStringLiteral("http://127.0.0.1:%1/audio/%2").arg(unusedLocalPort()).arg(file)
                                  : m_server->url("/audio/" + file));
        QCOMPARE(int(kindOf([&] { await(cache().localCopy(remote)); })), kind);
        QVERIFY(!QFile::exists(cache().pathOf(remote))); // nothing kept
    }

    void keptFileServesWithoutTheNetworkAndDamagedOneIsFetchedAgain()
    {
        const QUrl remote(m_server->url("/audio/002005.mp3"));
        const QUrl local = await(cache().localCopy(remote));
        QVERIFY(local.isLocalFile());
        QCOMPARE(m_served.count("002005"), 1);
        m_server->stop();
        // With the server stopped, this can succeed only from the kept file, and it must give the
        // same local URL as the first call.
        QCOMPARE(await(cache().localCopy(remote)), local);

        startServer();
        // A new server may listen on another port, so the URL and the path of its kept file are
        // worked out again.
        const QUrl moved(m_server->url("/audio/002005.mp3"));
        QFile damaged(cache().pathOf(moved));
        // WriteOnly truncates, so nothing of a real MP3 is left in front of the garbage.
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("garbage instead of sound");
        damaged.close();
        await(cache().localCopy(moved));
        // One request from the first fetch and one for the damaged file; the call made while the
        // server was stopped added none.
        QCOMPARE(m_served.count("002005"), 2);
        QFile kept(cache().pathOf(moved));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), m_tone);
    }

    // The least recently played files go first once the folder is over its limit.
    void trimsTheLeastRecentlyPlayed()
    {
        // Two and a half files: with a tone of 4000 bytes the limit is 10000, so two files (8000)
        // fit and a third (12000) forces exactly one out. Multiplying before dividing keeps the
        // half.
        const qint64 limit = m_tone.size() * 5 / 2; // room for two files
        // A separate folder and limit, independent of the container's cache.
        RecitationCache small(m_env.home() + "/small", [limit] { return limit; });
        const auto url = [this](const char *verse) {
            return QUrl(m_server->url(QStringLiteral("/audio/%1.mp3").arg(verse)));
        };
        await(small.localCopy(url("003001")));
        // The short waits keep the times of use apart; with equal times it would be open which
        // file is the oldest.
        QTest::qWait(20);
        await(small.localCopy(url("003002")));
        QTest::qWait(20);
        await(small.localCopy(url("003001"))); // played again: now the most recent
        QTest::qWait(20);
        // By last use the order is now 003002, 003001, 003003. The second file has to go, although
        // the first was fetched earlier.
        await(small.localCopy(url("003003")));
        QVERIFY(small.contains(url("003001")));
        QVERIFY(!small.contains(url("003002")));
        QVERIFY(small.contains(url("003003")));
    }

    void cachedRangePlaysWithTheServerStopped()
    {
        // The first recitation fills the cache. Waiting for verse 7 and then for 0 proves that it
        // reached the last verse and ended.
        await(holder().play(1));
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 7, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 0, 10000);
        m_server->stop();
        ToastController *toasts = m_container->read(contextServiceProvider).toasts();
        // The serial is compared instead of the text, because a repeated toast with the same words
        // would otherwise go unnoticed.
        const int before = toasts->serial();
        QList<qint64> recited;
        // The state can change several times during one verse, so a number is noted only while
        // playing and only when it differs from the last one.
        connect(&holder(), &AudioPlayerProvider::stateChanged, this, [&] {
            if (holder().isPlaying() && (recited.isEmpty() || recited.last() != holder().currentVerseNumber()))
                recited << holder().currentVerseNumber();
        });
        await(holder().play(1));
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 7, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 0, 10000);
        // The lambda refers to the local list, while the connection would live as long as the test
        // object, so it must be cut before the function returns.
        disconnect(&holder(), &AudioPlayerProvider::stateChanged, this, nullptr);
        QCOMPARE(recited, (QList<qint64>{5, 6, 7}));
        QCOMPARE(toasts->serial(), before); // nothing failed
    }

    void networkDropStopsAndPlayResumesAtThatVerse()
    {
        // Needed for the last check, where recitation goes on from range 1 into range 2.
        m_container->read(recitationOptionsProvider).setContinuous(true);
        m_dropping = true;
        ToastController *toasts = m_container->read(contextServiceProvider).toasts();
        await(holder().play(1));
        // Verse 5 arrives whole and verse 6 breaks off, which brings up the toast and then resets
        // the range to 0.
        QTRY_COMPARE_WITH_TIMEOUT(toasts->text(), failureToast(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().currentRangeId(), 0, 10000); // stopped cleanly
        QVERIFY(!holder().isPlaying());
        // The half that did arrive must not be kept, or it would later pass for the whole verse.
        QVERIFY(!cache().contains(QUrl(m_server->url("/audio/002006.mp3"))));

        m_dropping = false; // the network is back
        await(holder().play(1));
        // Playing the same range again starts at the verse that failed, 6, and not at the range's
        // first verse, 5.
        QCOMPARE(holder().state().currentVerseNumber, 6);
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 7, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().currentRangeId(), 2, 10000); // and on into the next range
    }

    void chapterDownloadIsCancellableAndResumable()
    {
        ChapterDownload download;
        download.setChapterNumber(4);
        download.setVersesCount(5);
        // Cancels from inside the progress signal as soon as two of the five verses are done.
        connect(&download, &ChapterDownload::progressChanged, this, [&] {
            if (download.done() == 2)
                download.cancel();
        });
        await(download.run(*m_container));
        QCOMPARE(download.done(), 2);
        QVERIFY(!download.running());
        QVERIFY(!download.finished());
        // Without this the handler could cancel the second run as well.
        disconnect(&download, nullptr, this, nullptr);

        await(download.run(*m_container));
        QVERIFY(download.finished());
        QCOMPARE(download.progress(), 1.0);
        // The second run takes verses 1 and 2 from the cache, so the two runs together make five
        // requests, in verse order.
        QCOMPARE(m_served, (QStringList{"004001", "004002", "004003", "004004", "004005"})); // each once
        for (int verse = 1; verse <= 5; ++verse)
            QVERIFY(cache().contains(QUrl(m_server->url(QStringLiteral("/audio/00400%1.mp3").arg(verse)))));
    }

    void chapterDownloadStopsWhenTheNetworkFails()
    {
        ChapterDownload download;
        download.setChapterNumber(4);
        download.setVersesCount(3);
        // init emptied the cache, so the very first verse needs the network; the run fails there
        // with nothing done.
        m_server->stop();
        await(download.run(*m_container));
        QVERIFY(download.failed());
        QCOMPARE(download.done(), 0);
        QCOMPARE(m_container->read(contextServiceProvider).toasts()->text(), failureToast());
    }
};

QTEST_GUILESS_MAIN(RecitationCacheTest)
#include "recitation_cache_test.moc"
