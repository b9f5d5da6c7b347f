/*
 * Drives the recitation cache, verse playback and chapter downloads against an HTTP server on this
 * machine whose answer depends on the verse number requested. Before each test a new server, an
 * emptied cache folder and a new container are set up, and the verse repository in that container
 * hands out addresses on that server. A request then runs from player, download or test body
 * through the cache to the server, which notes the verse number. Tests judge the outcome by that
 * log, by the files left on disk, and by the state of player, download and toasts. Stopping or
 * replacing the server in mid-test shows what the kept files can do alone.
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
#include <chrono>
#include <thread>

using namespace mirvale;

namespace {
// Verses whose recitation comes from the local server instead of the recitation site.
class LocalVerses : public FakeVerseRepository
{
public:
    // Must end in a slash, because the file name is appended to it directly; init() sets it once
    // the server can give its address.
    QString base;
    [[nodiscard]] QString getPlaybackUrl(qint64 chapter, qint64 verse) const override
    {
        // Keeps only what follows the last slash of the fake address, so one ending in
        // "/002005.mp3" becomes base + "002005.mp3", a name the server's route accepts.
        return base + FakeVerseRepository::getPlaybackUrl(chapter, verse).section('/', -1);
    }
};

// Runs f and returns the kind of the fetch error it throws. Any other exception passes through to
// the caller.
RecitationFetchError::Kind kindOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const RecitationFetchError &e) {
        return e.kind();
    }
    // Reached when f returned normally; without the throw, a fetch that wrongly succeeded would
    // have no kind to compare.
    throw std::logic_error("no fetch error");
}
} // namespace

// The verse files kept for listening without the network, over a real server and real playback into
// the null sink: kept, trimmed, checked, fetched again, and played with the server gone.
class RecitationCacheTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    // The one sound served for all good verses, made once in initTestCase(). Tests compare kept
    // files with it byte for byte and derive size limits from its length.
    QByteArray m_tone;
    std::unique_ptr<HttpTestServer> m_server;
    // Verse numbers in the order their requests reached the server, failed ones included. Cleared
    // in init() but not in startServer(), so counts run on across a server restart within a test.
    QStringList m_served;
    // Atomic because the test body sets it while the request handler reads it on a server thread.
    std::atomic<bool> m_dropping{false};

    std::shared_ptr<LocalVerses> m_verses;
    std::unique_ptr<Container> m_container;
    // The references returned here and by cache() belong to m_container and end with it in
    // cleanup().
    AudioPlayerProvider &holder() { return m_container->read(audioPlayerProvider); }
    RecitationCache &cache() { return m_container->read(recitationCacheProvider); }
    // Looks the text up by its key, so comparisons hold whatever the wording is. Localization must
    // have been initialized first.
    QString failureToast() { return m_container->read(localizationProvider).translate("Server_conn_failed"); }

    // Replaces any earlier server. The file names are six digits, three for the chapter and three
    // for the verse, so 005002 is chapter 5, verse 2. Numbers not singled out below get the whole
    // tone, so a test can use a new one without adding a branch here.
    void startServer()
    {
        m_server = std::make_unique<HttpTestServer>();
        m_server->server().Get(R"(/audio/(\d+)\.mp3)", [this](const httplib::Request &req, httplib::Response &res) {
            const std::string verse = req.matches[1];
            m_served << QString::fromStdString(verse);
            if (verse == "001404" || verse == "006002") {
                res.status = 404;
            } else if (verse == "001666") {
                // Sent without an error status, so the fetch can only be refused for what it
                // contains, not for how the server answered.
                res.set_content("<html><body>Not here</body></html>", "text/html");
            } else if (verse == "001777" || verse == "005002") {
                // The first bytes, then a byte every two seconds.
                const std::string head = m_tone.left(600).toStdString();
                // The full length is declared up front, so the client goes on waiting for the rest
                // after the first 600 bytes.
                res.set_content_provider(m_tone.size(), "audio/mpeg",
                                         [head](size_t offset, size_t, httplib::DataSink &sink) {
                                             if (offset == 0)
                                                 return sink.write(head.data(), head.size());
                                             std::this_thread::sleep_for(std::chrono::seconds(2));
                                             return sink.write("\x00", 1);
                                         });
            } else if (verse == "001888") {
                // Far larger than any verse, sent as long as anyone reads.
                res.set_content_provider(size_t(RecitationCache::kMaxVerseBytes) * 2, "audio/mpeg",
                                         [](size_t, size_t length, httplib::DataSink &sink) {
                                             // length is what remains of the declared size, so the
                                             // last block is cut to fit and the total is never
                                             // overshot.
                                             const std::string block(std::min<size_t>(length, 65536), '\xff');
                                             sink.write(block.data(), block.size());
                                             return true;
                                         });
            } else if (verse == "002006" && m_dropping) {
                // The connection breaks in the middle of the file.
                const std::string half = m_tone.left(m_tone.size() / 2).toStdString();
                // Declares the whole size but sends half. Returning false then ends the
                // connection, so the client sees a transfer that fell short rather than a small
                // complete file.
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
        // Started only after the route is registered, so no request can arrive before there is a
        // handler for it.
        m_server->start();
    }

private slots:
    void initTestCase()
    {
        // Runs once before all tests. If the check below fails, Qt Test runs none of them, so no
        // test meets an empty tone.
        m_tone = makeMp3(0.3, 550, m_env.home());
        QVERIFY2(!m_tone.isEmpty(), "lame could not encode the test tone");
    }

    // Runs before each test, and before each row of a data-driven one. The server comes first
    // because the verse addresses are built from its address.
    void init()
    {
        m_served.clear();
        m_dropping = false;
        startServer();
        // A cache is built here only to ask for its default folder. Removing the folder before the
        // container exists means no file kept by an earlier test can stand in for a fetch.
        QDir(RecitationCache().folder()).removeRecursively();
        m_verses = std::make_shared<LocalVerses>();
        m_verses->base = m_server->url("/audio/");
        // Range 1 is chapter 2, verses 5 to 7, and range 2 is verses 8 to 9. They adjoin, so
        // continuous recitation can go from one into the other.
        m_verses->addRange(1, 2, 5, 7);
        m_verses->addRange(2, 2, 8, 9);
        auto verses = m_verses;
        const QString settings = m_env.home() + "/settings.json";
        // Settings written by an earlier test, such as continuous recitation, must not be read
        // back; without the file the options start from their defaults.
        QFile::remove(settings);
        auto ranges = std::make_shared<FakeVerseRanges>(m_verses);
        m_container = std::make_unique<Container>(std::vector<Override>{
            override(verseRepositoryProvider, [verses](Container &) { return verses; }),
            override(rangeRepositoryProvider, [ranges](Container &) { return ranges; }),
            override(storageServiceProvider,
                     [settings](Container &) { return std::make_shared<StorageService>(settings); }),
        });
        // Both must be finished before a test reads a translated text or an option.
        await(m_container->read(localizationProvider).initialize());
        await(m_container->read(storageServiceProvider).initialize());
    }

    void cleanup()
    {
        // The container goes first, so the player and cache it owns are gone before the server
        // they may still be talking to.
        m_container.reset();
        m_server.reset();
    }

    void folderIsInTheUsersCacheFolder()
    {
        QVERIFY(cache().folder().startsWith(m_env.home() + "/cache/"));
        // With no settings file this is the default limit: 500 * 1024 * 1024 = 524,288,000 bytes.
        QCOMPARE(m_container->read(recitationOptionsProvider).cacheLimitBytes(), 500LL * 1024 * 1024);
    }

    void fetchFailures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("kind");
        QTest::newRow("missing") << "001404.mp3" << false << int(RecitationFetchError::Kind::Missing);
        QTest::newRow("a web page") << "001666.mp3" << false << int(RecitationFetchError::Kind::NotAudio);
        // The file is one the server would deliver, so the unused port is the only reason this row
        // can fail.
        QTest::newRow("nobody listening") << "002005.mp3" << true << int(RecitationFetchError::Kind::Network);
    }
    void fetchFailures()
    {
        QFETCH(QString, file);
        QFETCH(bool, refused);
        QFETCH(int, kind);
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
        // From here a request could only fail, so getting the same local address back shows that
        // the kept file was used.
        m_server->stop();
        QCOMPARE(await(cache().localCopy(remote)), local);

        startServer();
        // The address is asked for again because a new server need not listen where the old one
        // did. The kept file is named after the last part of the address, so it is still found.
        const QUrl moved(m_server->url("/audio/002005.mp3"));
        QFile damaged(cache().pathOf(moved));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("garbage instead of sound");
        damaged.close();
        // This same cache object has already accepted the file once, so it has to notice that the
        // contents changed since then.
        await(cache().localCopy(moved));
        // One request went to the first server and one to the second; the call made while the
        // server was stopped added none.
        QCOMPARE(m_served.count("002005"), 2);
        QFile kept(cache().pathOf(moved));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), m_tone);
    }

    // A transfer that stands still fails as the network does; one larger than any verse is refused
    // before it is held. Nothing of either is kept.
    void badTransfers_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::newRow("a byte every two seconds") << "001777.mp3" << int(RecitationFetchError::Kind::Network);
        QTest::newRow("far too large") << "001888.mp3" << int(RecitationFetchError::Kind::NotAudio);
    }
    void badTransfers()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        // Half the two-second gap between bytes in the slow answer, so the wait for the next byte
        // outlasts the limit.
        cache().setTransferTimeoutMs(1000);
        const QUrl remote(m_server->url("/audio/" + file));
        QCOMPARE(int(kindOf([&] { await(cache().localCopy(remote)); })), kind);
        QVERIFY(!QFile::exists(cache().pathOf(remote)));
        // The name with .part is checked too, so the remains of an unfinished transfer would also
        // fail the test.
        QVERIFY(!QFile::exists(cache().pathOf(remote) + ".part"));
    }

    // A cache folder that can take nothing: the verse plays from a temporary file of its own, a full
    // disk is said once, and a link planted where a predictable temporary name would be is left alone.
    void unwritableFolderPlaysFromATemporaryFile()
    {
        const QString blocked = m_env.home() + "/blocked";
        QFile blocker(blocked);
        // A plain file in the path stops the folder from being created for every user, whereas
        // permission bits would not stop root.
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder would be
        blocker.close();
        const QString victim = m_env.home() + "/victim.txt";
        QFile victimFile(victim);
        QVERIFY(victimFile.open(QIODevice::WriteOnly));
        victimFile.write("keep me");
        victimFile.close();
        const QString planted = QDir::temp().filePath("mirvale-002005.mp3");
        QFile::remove(planted);
        // Writing to this name would go through the link and overwrite victim.txt, which the check
        // at the end would show.
        QVERIFY(QFile::link(victim, planted));
        int reports = 0;
        // The inner block ends the cache's life before the last checks, since its temporary files
        // must last as long as it does and no longer.
        QStringList played;
        {
            RecitationCache unwritable(blocked + "/recitation");
            unwritable.setDiskFullReport([&reports] { ++reports; });
            // Two verses are needed: both fail to be stored but only one report may come, and each
            // must get a file of its own.
            for (const char *verse : {"002005", "002006"}) {
                const QUrl local =
                    await(unwritable.localCopy(QUrl(m_server->url(QStringLiteral("/audio/%1.mp3").arg(verse)))));
                QVERIFY(local.isLocalFile());
                QFile copy(local.toLocalFile());
                QVERIFY(copy.open(QIODevice::ReadOnly));
                QCOMPARE(copy.readAll(), m_tone);
                played << local.toLocalFile();
            }
            QVERIFY(played[0] != played[1]);
        }
        QCOMPARE(reports, 1);
        QFile kept(victim);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
        for (const QString &file : played)
            QVERIFY(!QFile::exists(file)); // gone with the cache
        QFile::remove(planted);
    }

    // Trimming deletes only verse files; a link in the cache folder is replaced, its target untouched.
    void onlyItsOwnFilesAreTouched()
    {
        // For a tone of 1000 bytes the limit is 1500: one verse fits, two do not.
        const qint64 limit = m_tone.size() * 3 / 2; // room for one verse
        const QString folder = m_env.home() + "/own";
        QDir().mkpath(folder);
        // Three near misses of a verse file name: wrong extension, no digits, and four digits
        // instead of six. Each is as large as a verse, so deleting one would free enough to be
        // tempting.
        for (const char *name : {"notes.txt", "readme.mp3", "1234.mp3"}) {
            QFile other(folder + "/" + name);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write(QByteArray(m_tone.size(), 'x'));
        }
        const QString target = m_env.home() + "/target.mp3";
        QFile targetFile(target);
        QVERIFY(targetFile.open(QIODevice::WriteOnly));
        targetFile.write(m_tone);
        targetFile.close();
        // A date far in the past makes it visible if the cache marks the link's target as just
        // played.
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-30);
        QVERIFY(QFile(target).open(QIODevice::ReadWrite));
        {
            QFile t(target);
            QVERIFY(t.open(QIODevice::ReadWrite));
            QVERIFY(t.setFileTime(old, QFileDevice::FileModificationTime));
        }
        QVERIFY(QFile::link(target, folder + "/003001.mp3"));
        RecitationCache small(folder, [limit] { return limit; });
        const auto url = [this](const char *verse) {
            return QUrl(m_server->url(QStringLiteral("/audio/%1.mp3").arg(verse)));
        };
        // The link leads to a perfectly good tone, so it must be replaced for being a link, not
        // for its contents.
        await(small.localCopy(url("003001")));
        QVERIFY(!QFileInfo(folder + "/003001.mp3").isSymLink());
        // Compared in whole seconds, because a file system may not keep the finer part of the
        // time.
        QCOMPARE(QFileInfo(target).lastModified().toUTC().toSecsSinceEpoch(), old.toSecsSinceEpoch());
        // The pauses set the files' times apart, so that which verse is oldest is not left to
        // chance.
        QTest::qWait(20);
        await(small.localCopy(url("003002")));
        QTest::qWait(20);
        await(small.localCopy(url("003003")));
        // Three verses need three times the tone's size against room for one and a half, so the
        // first must have gone by now.
        QVERIFY(!small.contains(url("003001"))); // the oldest verse went
        for (const char *name : {"notes.txt", "readme.mp3", "1234.mp3"})
            QVERIFY2(QFile::exists(folder + "/" + name), name);
    }

    // A kept file is judged by decoding it: one cut short on disk decodes, but not whole.
    void keptFileCutShortIsFetchedAgain()
    {
        const QUrl remote(m_server->url("/audio/002005.mp3"));
        await(cache().localCopy(remote));
        {
            QFile kept(cache().pathOf(remote));
            // Cut behind the cache's back. The start of the file is still valid sound, so a check
            // of the first bytes alone would accept it.
            QVERIFY(kept.resize(m_tone.size() / 2));
        }
        RecitationCache nextRun(cache().folder()); // a later start, which has not checked it yet
        const QUrl local = await(nextRun.localCopy(remote));
        QCOMPARE(m_served.count("002005"), 2);
        QFile kept(local.toLocalFile());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), m_tone);
    }

    // The least recently played files go first once the folder is over its limit.
    void trimsTheLeastRecentlyPlayed()
    {
        // For a tone of 1000 bytes the limit is 2500: two files fit, a third brings the total to
        // 3000 and one has to go.
        const qint64 limit = m_tone.size() * 5 / 2; // room for two files
        RecitationCache small(m_env.home() + "/small", [limit] { return limit; });
        const auto url = [this](const char *verse) {
            return QUrl(m_server->url(QStringLiteral("/audio/%1.mp3").arg(verse)));
        };
        await(small.localCopy(url("003001")));
        QTest::qWait(20);
        await(small.localCopy(url("003002")));
        QTest::qWait(20);
        // This play comes from the kept file, and it must still count as recent. If files went by
        // download order, 003001 would be deleted below instead of 003002.
        await(small.localCopy(url("003001"))); // played again: now the most recent
        QTest::qWait(20);
        await(small.localCopy(url("003003")));
        QVERIFY(small.contains(url("003001")));
        QVERIFY(!small.contains(url("003002")));
        QVERIFY(small.contains(url("003003")));
    }

    void cachedRangePlaysWithTheServerStopped()
    {
        await(holder().play(1));
        // Waiting for verse 7 before waiting for 0 matters: 0 means nothing is being recited,
        // which is also true before playback begins. After both, the whole range has been played
        // and kept.
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 7, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 0, 10000);
        m_server->stop();
        ToastController *toasts = m_container->read(contextServiceProvider).toasts();
        const int before = toasts->serial();
        QList<qint64> recited;
        // The state can change several times within one verse, so a number is noted only when it
        // differs from the last: 5, 5, 6 is recorded as 5, 6.
        connect(&holder(), &AudioPlayerProvider::stateChanged, this, [&] {
            if (holder().isPlaying() && (recited.isEmpty() || recited.last() != holder().currentVerseNumber()))
                recited << holder().currentVerseNumber();
        });
        await(holder().play(1));
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 7, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 0, 10000);
        // The lambda refers to the local list, while its context object outlives this function, so
        // the connection has to end here.
        disconnect(&holder(), &AudioPlayerProvider::stateChanged, this, nullptr);
        QCOMPARE(recited, (QList<qint64>{5, 6, 7}));
        QCOMPARE(toasts->serial(), before); // nothing failed
    }

    void networkDropStopsAndPlayResumesAtThatVerse()
    {
        m_container->read(recitationOptionsProvider).setContinuous(true);
        // Only verse 6 is affected: verse 5 arrives whole and plays, then the transfer of 002006
        // breaks halfway.
        m_dropping = true;
        ToastController *toasts = m_container->read(contextServiceProvider).toasts();
        await(holder().play(1));
        QTRY_COMPARE_WITH_TIMEOUT(toasts->text(), failureToast(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().currentRangeId(), 0, 10000); // stopped cleanly
        QVERIFY(!holder().isPlaying());
        QVERIFY(!cache().contains(QUrl(m_server->url("/audio/002006.mp3"))));

        m_dropping = false; // the network is back
        await(holder().play(1));
        // The same call as before, yet it takes up at verse 6, where it stopped, and not at verse
        // 5, where the range begins.
        QCOMPARE(holder().state().currentVerseNumber, 6);
        QTRY_COMPARE_WITH_TIMEOUT(holder().state().currentVerseNumber, 7, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(holder().currentRangeId(), 2, 10000); // and on into the next range
    }

    void chapterDownloadIsCancellableAndResumable()
    {
        ChapterDownload download;
        download.setChapterNumber(4);
        download.setVersesCount(5);
        // The cancel is issued from inside the progress signal, while run() is still under way, so
        // run() has to stop before asking for a third verse.
        connect(&download, &ChapterDownload::progressChanged, this, [&] {
            if (download.done() == 2)
                download.cancel();
        });
        await(download.run(*m_container));
        QCOMPARE(download.done(), 2);
        QVERIFY(!download.running());
        QVERIFY(!download.finished());
        // Left connected, the handler would cancel the second run as well once its count reached
        // two.
        disconnect(&download, nullptr, this, nullptr);

        await(download.run(*m_container));
        QVERIFY(download.finished());
        QCOMPARE(download.progress(), 1.0);
        // The log covers both runs: 1 and 2 from the first, 3 to 5 from the second. A repeat would
        // mean that a kept verse was fetched again.
        QCOMPARE(m_served, (QStringList{"004001", "004002", "004003", "004004", "004005"})); // each once
        for (int verse = 1; verse <= 5; ++verse)
            QVERIFY(cache().contains(QUrl(m_server->url(QStringLiteral("/audio/00400%1.mp3").arg(verse)))));
    }

    // Verses the server lacks are passed over and counted, and the button says so.
    void chapterDownloadCountsMissingVerses()
    {
        ChapterDownload download;
        download.setChapterNumber(6);
        download.setVersesCount(3); // the server has no verse 2
        QCOMPARE(download.labelKey(), QStringLiteral("Download_chapter_recitation"));
        await(download.run(*m_container));
        // A verse answered with 404 does not stop the run: it still counts as finished, and the
        // gap shows only in missing() and the label.
        QVERIFY(download.finished());
        QCOMPARE(download.missing(), 1);
        QCOMPARE(download.labelKey(), QStringLiteral("Chapter_recitation_partly_downloaded"));
    }

    // A cancel ends the verse on its way at once, however slowly it comes.
    void chapterDownloadCancelsTheVerseOnItsWay()
    {
        ChapterDownload download;
        download.setChapterNumber(5);
        download.setVersesCount(3); // verse 2 comes a byte every two seconds
        connect(&download, &ChapterDownload::progressChanged, this, [&] {
            if (download.done() == 1)
                QTimer::singleShot(300, &download, [&] { download.cancel(); });
        });
        bool ended = false;
        // The run is not awaited, so the check below can put a time limit on it while the event
        // loop keeps both the download and the timer going.
        QCoro::connect(download.run(*m_container), this, [&] { ended = true; });
        // Well before the transfer itself could end or time out.
        QTRY_VERIFY_WITH_TIMEOUT(ended, 1500);
        QVERIFY(!download.running());
        QVERIFY(!download.finished());
        QCOMPARE(download.done(), 1);
        QVERIFY(!cache().contains(QUrl(m_server->url("/audio/005002.mp3"))));
        disconnect(&download, nullptr, this, nullptr);
    }

    void chapterDownloadStopsWhenTheNetworkFails()
    {
        ChapterDownload download;
        download.setChapterNumber(4);
        download.setVersesCount(3);
        // Stopped before the first verse, so nothing can be counted as done and the failure has to
        // end the run instead of being passed over like a missing verse.
        m_server->stop();
        await(download.run(*m_container));
        QVERIFY(download.failed());
        QCOMPARE(download.done(), 0);
        QCOMPARE(m_container->read(contextServiceProvider).toasts()->text(), failureToast());
    }
};

// Provides an event loop without a GUI, enough for the network, timers and signals used here. The
// moc include must stay below the class, because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(RecitationCacheTest)
#include "recitation_cache_test.moc"
