/*
 * Runs the recitation's play logic with the audio player, verse and range repositories and file
 * cache replaced by fakes, while the settings go through a real StorageService on a JSON file in a
 * temporary directory. A test sets options, starts a range with play, then calls finish on the
 * fake player to stand for a verse heard to its end; what happened is read back from the calls and
 * fetches the fakes recorded. Qt Test runs init before each test or data row and cleanup after it,
 * so each starts from the same three ranges and no settings file. Rebuilding the container within
 * a test stands for a new run of the program, as the settings file outlives it.
 */
#include "core/container/container.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/storage_service.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "features/enterpretations/presentation/providers/recitation_options_provider.h"
#include "support/coro_test.h"
#include "support/fake_audio_player.h"
#include "support/fake_recitation_cache.h"
#include "support/fake_verse_ranges.h"
#include "support/fake_verse_repository.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace mirvale;

// Repeats, continuous play, speed and the fetch failures of the recitation, over fakes.
class RecitationOptionsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The player and the cache are replaced by each build, so their recorded calls start afresh;
    // the verses are made in init and survive a rebuild.
    std::shared_ptr<FakeAudioPlayer> m_player;
    std::shared_ptr<FakeVerseRepository> m_verses;
    std::shared_ptr<FakeRecitationCache> m_cache;
    std::unique_ptr<Container> m_container;

    AudioPlayerProvider &holder() { return m_container->read(audioPlayerProvider); }
    RecitationOptions &options() { return m_container->read(recitationOptionsProvider); }
    QString settingsFile() const { return m_dir.filePath("settings.json"); }

    // May be called again within a test to start a new run on the same settings file. Reset
    // m_container first: the assignment below destroys the old container only after the new one
    // has been constructed.
    void build()
    {
        m_player = std::make_shared<FakeAudioPlayer>();
        m_cache = std::make_shared<FakeRecitationCache>();
        // The overrides capture local copies of the shared pointers by value, so the container's
        // fakes don't change when the members are reassigned by a later build.
        auto player = m_player;
        auto verses = m_verses;
        auto cache = m_cache;
        auto ranges = std::make_shared<FakeVerseRanges>(m_verses);
        const QString settings = settingsFile();
        m_container = std::make_unique<Container>(std::vector<Override>{
            override(audioPlayerServiceProvider, [player](Container &) { return player; }),
            override(verseRepositoryProvider, [verses](Container &) { return verses; }),
            override(rangeRepositoryProvider, [ranges](Container &) { return ranges; }),
            override(recitationCacheProvider, [cache](Container &) { return cache; }),
            override(storageServiceProvider,
                     [settings](Container &) { return std::make_shared<StorageService>(settings); }),
        });
        // Both initializations are waited for here, so storage is ready before a test first reads
        // the options.
        await(m_container->read(localizationProvider).initialize());
        await(m_container->read(storageServiceProvider).initialize());
    }

    // The files played, in order.
    QStringList played() const
    {
        QStringList files;
        for (const QString &call : m_player->calls)
            if (call.startsWith("play "))
                files << call.mid(5, 6);
        return files;
    }

    // Plays each started verse to its end until the recitation stops or max verses have played.
    void finishAll(int max = 40)
    {
        // A verse number of 0 means that the recitation has stopped. The bound keeps a faulty
        // endless repeat from hanging the run; the longest finite case, 3 verses x 3 x 2, needs 18
        // rounds. Events are processed so that work queued by a finished verse is done before the
        // next one ends.
        for (int i = 0; i < max && holder().state().currentVerseNumber != 0; ++i) {
            m_player->finish();
            QCoreApplication::processEvents();
        }
    }

private slots:
    void init()
    {
        // The directory is shared by all tests of this object, so choices saved by an earlier test
        // would otherwise become this one's starting values.
        QFile::remove(settingsFile());
        m_verses = std::make_shared<FakeVerseRepository>();
        // Range 10 is chapter 2, verses 5 to 7. Range 11 goes on in the same chapter with verses 8
        // and 9, and range 20 opens chapter 3, so continuous play meets both a range border and a
        // chapter border.
        m_verses->addRange(10, 2, 5, 7);
        m_verses->addRange(11, 2, 8, 9);
        m_verses->addRange(20, 3, 1, 2);
        build();
    }

    void cleanup() { m_container.reset(); }

    void repeats_data()
    {
        // The indexes are positions in the list of choices, not counts: 0 plays once, 1 twice, 2
        // three times. Verse repeats nest inside range repeats, so the last row expects 5 5 5 6 6
        // 6 7 7 7 and then the same again.
        QTest::addColumn<int>("verseIndex");
        QTest::addColumn<int>("rangeIndex");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("once") << 0 << 0 << QStringList{"002005", "002006", "002007"};
        QTest::newRow("each verse twice")
            << 1 << 0 << QStringList{"002005", "002005", "002006", "002006", "002007", "002007"};
        QTest::newRow("the range twice") << 0 << 1
                                         << QStringList{"002005", "002006", "002007", "002005", "002006", "002007"};
        QTest::newRow("verse x3, range x2")
            << 2 << 1
            << QStringList{"002005", "002005", "002005", "002006", "002006", "002006", "002007", "002007", "002007",
                           "002005", "002005", "002005", "002006", "002006", "002006", "002007", "002007", "002007"};
    }
    void repeats()
    {
        QFETCH(int, verseIndex);
        QFETCH(int, rangeIndex);
        QFETCH(QStringList, expected);
        options().setVerseRepeatIndex(verseIndex);
        options().setRangeRepeatIndex(rangeIndex);
        await(holder().play(10));
        finishAll();
        QCOMPARE(played(), expected);
        QCOMPARE(holder().state().currentVerseNumber, 0); // ended as a single play ends
        QCOMPARE(m_player->calls.last(), QStringLiteral("release"));
    }

    void endlessRepeatNeverEnds_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("verse") << "verseRepeat";
        QTest::newRow("range") << "rangeRepeat";
    }
    void endlessRepeatNeverEnds()
    {
        QFETCH(QString, row);
        options().choose(row, 5); // ∞
        await(holder().play(10));
        // One play from the start plus 30 finishes makes the 31 files expected below, in either
        // row.
        for (int i = 0; i < 30; ++i) {
            m_player->finish();
            QCoreApplication::processEvents();
        }
        QVERIFY(holder().isPlaying());
        QCOMPARE(holder().state().rangeId, std::optional<qint64>(10));
        QCOMPARE(played().size(), 31);
        QCOMPARE(played().first(), QStringLiteral("002005"));
        QVERIFY(!played().contains("002008")); // never leaves the range
    }

    void continuousCrossesRangesAndChapters()
    {
        options().setContinuous(true);
        await(holder().play(10));
        QList<qint64> rangesSeen{holder().currentRangeId()};
        for (int i = 0; i < 20 && holder().state().currentVerseNumber != 0; ++i) {
            m_player->finish();
            QCoreApplication::processEvents();
            // The id is noted only when it changes, and 0 is left out because no range is current
            // once the recitation has ended.
            if (holder().currentRangeId() != 0 && holder().currentRangeId() != rangesSeen.last())
                rangesSeen << holder().currentRangeId();
        }
        QCOMPARE(played(), (QStringList{"002005", "002006", "002007", "002008", "002009", "003001", "003002"}));
        QCOMPARE(rangesSeen, (QList<qint64>{10, 11, 20}));
        QTRY_COMPARE(holder().state().currentVerseNumber, 0); // no chapter 4 here: it ends cleanly
    }

    void continuousRepeatsEachRangeBeforeGoingOn()
    {
        // The repeat count starts anew for each range: 11 is played twice, then 20 twice.
        options().setContinuous(true);
        options().setRangeRepeatIndex(1);
        await(holder().play(11));
        finishAll();
        QCOMPARE(played(),
                 (QStringList{"002008", "002009", "002008", "002009", "003001", "003002", "003001", "003002"}));
    }

    void fetchFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("stops");
        QTest::addColumn<QString>("message");
        // A missing or broken file is reported and skipped; a network failure or a disk that can keep
        // nothing stops the recitation. Each says what happened.
        QTest::newRow("missing") << int(RecitationFetchError::Kind::Missing) << QStringList{"002005", "002007"} << false
                                 << "Recitation_missing";
        QTest::newRow("not audio") << int(RecitationFetchError::Kind::NotAudio) << QStringList{"002005", "002007"}
                                   << false << "Recitation_unplayable";
        QTest::newRow("network") << int(RecitationFetchError::Kind::Network) << QStringList{"002005"} << true
                                 << "Server_conn_failed";
        QTest::newRow("disk full") << int(RecitationFetchError::Kind::DiskFull) << QStringList{"002005"} << true
                                   << "Recitation_disk_full";
    }
    void fetchFailures()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, expected);
        QFETCH(bool, stops);
        QFETCH(QString, message);
        // The middle verse fails, so what follows verse 5 tells the outcomes apart: verse 7 if the
        // failure is skipped, nothing if it stops the recitation.
        m_cache->failures.insert("002006.mp3", RecitationFetchError::Kind(kind));
        ToastController *toasts = m_container->read(contextServiceProvider).toasts();
        // A verse is requested ahead and again when its turn comes, so the serial is compared to
        // catch a failure reported once per request.
        const int before = toasts->serial();
        await(holder().play(10));
        m_player->finish();
        QCoreApplication::processEvents();
        QCOMPARE(toasts->text(), m_container->read(localizationProvider).translate(message));
        QCOMPARE(toasts->serial(), before + 1); // reported once
        QCOMPARE(played(), expected);
        QCOMPARE(holder().state().currentVerseNumber == 0, stops);
        if (!stops)
            return;
        // Once the network is back, play goes on from the verse that could not be fetched.
        m_cache->failures.clear();
        await(holder().play(10));
        QCOMPARE(played().last(), QStringLiteral("002006"));
        QCOMPARE(holder().state().currentVerseNumber, 6);
        m_player->finish();
        QCOMPARE(played().last(), QStringLiteral("002007"));
    }

    void nextVerseIsFetchedAhead()
    {
        await(holder().play(10));
        QCOMPARE(m_cache->fetched, (QStringList{"002005.mp3", "002006.mp3"})); // the next one is fetched ahead
        m_player->finish();
        // Each finish requests the verse now due, though it was fetched ahead, and then the one
        // after it: 5 6, then 6 7, then 7 alone, five in all. The checks directly after finish
        // expect these requests to be made within that call.
        QCOMPARE(m_cache->fetched, (QStringList{"002005.mp3", "002006.mp3", "002006.mp3", "002007.mp3"}));
        m_player->finish();
        // The range's last verse: nothing comes after it to fetch.
        QCOMPARE(m_cache->fetched.size(), 5);
    }

    void pauseBetweenRepetitionsKeepsTheButtonOnPause()
    {
        options().setVerseRepeatIndex(2); // three times
        options().setPauseIndex(1);
        await(holder().play(10));
        m_player->finish();
        QCOMPARE(played(), QStringList{"002005"}); // waiting for the pause to pass
        // The range counts as playing during the silence between two repetitions, though no file
        // is sounding.
        QVERIFY(holder().isPlayingRange(10));
        QTRY_COMPARE(played(), (QStringList{"002005", "002005"}));

        // Paused during the pause: play goes on with the repetition that was to come.
        m_player->finish();
        await(holder().pause());
        QVERIFY(!holder().isPlayingRange(10));
        // Waits 200 ms longer than the pause, so a repetition still scheduled after pause() would
        // have started and be counted below.
        QTest::qWait(options().pauseMs() + 200);
        QCOMPARE(played().size(), 2);
        await(holder().play(10));
        QCOMPARE(played(), (QStringList{"002005", "002005", "002005"}));
        m_player->finish(); // the last repetition: the next verse follows without a pause
        QCOMPARE(played().last(), QStringLiteral("002006"));
    }

    void choicesAreAppliedAndRemembered()
    {
        holder(); // the recitation exists, as the window's singleton makes it
        QCOMPARE(m_player->rate, 1.0);
        options().choose("speed", 3);
        QCOMPARE(m_player->rate, 1.5);
        options().setContinuous(true);
        options().setVerseRepeatIndex(4);
        options().setCacheLimitIndex(0);
        // The file is polled because the write need not be done when a setter returns. The limit
        // is the last option set, so its presence is awaited before the restart. The chosen value,
        // 100, is stored rather than its index 0, and the match depends on the single space after
        // the colon.
        const auto saved = [this] {
            QFile file(settingsFile());
            return file.open(QIODevice::ReadOnly) && file.readAll().contains("\"app-recitation_cache_limit_mb\": 100");
        };
        QTRY_VERIFY(saved());
        m_container.reset();
        build();
        QCOMPARE(options().speedIndex(), 3);
        // The holder must be read before the rate is checked, since build made a new player that
        // has not yet been given the stored speed.
        holder();
        QCOMPARE(m_player->rate, 1.5); // a new run starts at the remembered speed
        QVERIFY(options().continuous());
        QCOMPARE(options().verseRepeats(), 10);
        QCOMPARE(options().cacheLimitBytes(), 100 * 1024 * 1024);
    }

    void storedValuesOutsideTheChoicesAreDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        // These have a usable JSON type but match none of the choices, for example 4 verse repeats
        // or a pause of -1.
        QTest::newRow("unknown numbers") << QByteArray(R"({"app-recitation_speed_percent": 130,
            "app-recitation_verse_repeat": 4, "app-recitation_pause_ms": -1, "app-recitation_continuous": 7,
            "app-recitation_cache_limit_mb": 700})");
        // Values of the wrong kind are not converted: the string "150" does not give 1.5x, 2.5 is
        // not cut to 2 repeats, and a JSON true does not switch continuous play on.
        QTest::newRow("wrong kinds") << QByteArray(R"({"app-recitation_speed_percent": "150",
            "app-recitation_verse_repeat": 2.5, "app-recitation_pause_ms": null, "app-recitation_continuous": true,
            "app-recitation_cache_limit_mb": "1000"})");
    }
    void storedValuesOutsideTheChoicesAreDefaults()
    {
        QFETCH(QByteArray, json);
        // The running container is dropped before its settings file is overwritten, so the new one
        // starts from exactly these bytes.
        m_container.reset();
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
        file.close();
        build();
        QCOMPARE(options().speed(), 1.0);
        QCOMPARE(options().verseRepeats(), 1);
        QCOMPARE(options().pauseMs(), 0);
        QVERIFY(!options().continuous());
        QCOMPARE(options().cacheLimitBytes(), 500 * 1024 * 1024);
        // Index 1 is normal speed, the default. An index past the end leaves it there instead of
        // being clamped to the last choice.
        options().setSpeedIndex(99); // out of range: ignored
        QCOMPARE(options().speedIndex(), 1);
    }
};

// The guiless main supplies a QCoreApplication, which gives the pauses and queued events an event
// loop without needing a display.
QTEST_GUILESS_MAIN(RecitationOptionsTest)
#include "recitation_options_test.moc"
