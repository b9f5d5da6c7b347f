/*
 * Exercises the recitation state machine with fakes for the audio player, verse repository and
 * recitation cache, then the HTML built for a panel of verses. A test calls play, pause or stop on
 * the holder, drives the player by hand with finish or fail, and compares the published state with
 * the fake's log of calls. Nothing advances by itself: each verse ends only when the test says so.
 * The address and HTML tests leave the player alone and check returned strings. A fresh container
 * per test keeps one recitation from reaching the next.
 */
#include "core/container/container.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "features/enterpretations/data/repositories/verse_repository_imp.h"
#include "features/enterpretations/presentation/components/reading/verses_panel_watch.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "features/enterpretations/presentation/providers/verses_provider.h"
#include "support/coro_test.h"
#include "support/fake_audio_player.h"
#include "support/fake_recitation_cache.h"
#include "support/fake_verse_repository.h"

#include <QtTest>

using namespace mirvale;
using namespace std::chrono_literals;

class RecitationTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeAudioPlayer> m_player;
    // Shared with the container through the overrides, so a test can set the delay or count the
    // reads of the very object the holder uses.
    std::shared_ptr<FakeVerseRepository> m_verses;
    std::unique_ptr<Container> m_container;

    // Reads through the container on each call instead of keeping a pointer, because init() builds
    // a new container, and with it a new holder, for each test.
    AudioPlayerProvider &holder() { return m_container->read(audioPlayerProvider); }
    const AudioPlayerState &state() { return holder().state(); }

private slots:
    // QtTest runs this before each test function and again before each data row, so logs and read
    // counts start from zero every time.
    void init()
    {
        m_player = std::make_shared<FakeAudioPlayer>();
        m_verses = std::make_shared<FakeVerseRepository>();
        // The arguments are range id, chapter, first verse and last verse: range 10 is chapter 2,
        // verses 5 to 7. Range 12 has a single verse, and id 99 is left out on purpose for the
        // test of a range without verses.
        m_verses->addRange(10, 2, 5, 7);
        m_verses->addRange(11, 2, 8, 9);
        m_verses->addRange(12, 2, 10, 10);
        // Local copies let the override lambdas own the fakes by value instead of capturing this
        // and reading members that a later init() replaces.
        auto player = m_player;
        auto verses = m_verses;
        m_container = std::make_unique<Container>(std::vector<Override>{
            override(audioPlayerServiceProvider, [player](Container &) { return player; }),
            override(verseRepositoryProvider, [verses](Container &) { return verses; }),
            override(recitationCacheProvider, [](Container &) { return std::make_shared<FakeRecitationCache>(); }),
        });
        // Must complete before a test runs: the failure test compares the toast with a translated
        // message.
        await(m_container->read(localizationProvider).initialize());
    }

    // Destroys the container while the fakes are still held by the members, so whatever the holder
    // does to the player on its way out meets a live object.
    void cleanup() { m_container.reset(); }

    // Walks range 10 from start to end: 5, 6, 7, then back to 0, which stands for no verse.
    void recitesTheRangeVerseByVerse()
    {
        await(holder().play(10));
        QCOMPARE(state().rangeId, std::optional<qint64>(10));
        QCOMPARE(state().chapterNumber, 2);
        QCOMPARE(state().currentVerseNumber, 5);
        QVERIFY(state().isPlaying);
        // The player is released even before the first verse. The file name is chapter and verse,
        // each padded to three digits: chapter 2, verse 5 gives 002005.mp3.
        QCOMPARE(m_player->calls, (QStringList{"release", "play 002005.mp3"}));

        m_player->finish();
        QCOMPARE(state().currentVerseNumber, 6);
        m_player->finish();
        QCOMPARE(state().currentVerseNumber, 7);
        m_player->finish(); // the last verse: nothing more plays, nothing stays highlighted
        // The end of the range may be handled asynchronously, so this check polls the event loop,
        // while the steps between verses above are expected as soon as finish() returns.
        QTRY_COMPARE(state().currentVerseNumber, 0);
        QVERIFY(!state().isPlaying);
        QCOMPARE(m_player->calls.mid(m_player->calls.size() - 2), (QStringList{"play 002007.mp3", "release"}));
        QCOMPARE(holder().highlightedVerse(10), 0);
        QVERIFY(!holder().isPlayingRange(10));

        // Play again on the finished range starts it again at its first verse.
        await(holder().play(10));
        // Looks at the last call only, since what precedes it in the log is not the point here:
        // verse 5 shows that the old position was dropped.
        QCOMPARE(m_player->calls.last(), QStringLiteral("play 002005.mp3"));
        QCOMPARE(state().currentVerseNumber, 5);
    }

    // From one verse to the next the recitation goes on: the button never offers "play" in between,
    // only once the range is recited to its end.
    void stillPlayingBetweenVerses()
    {
        await(holder().play(10));
        QList<bool> playing;
        // Takes a snapshot of isPlaying at each state change. Checking only after finish() would
        // miss a brief false between two verses.
        connect(&holder(), &AudioPlayerProvider::stateChanged, this, [&] { playing << state().isPlaying; });
        m_player->finish();
        m_player->finish();
        QCOMPARE(state().currentVerseNumber, 7);
        QVERIFY(!playing.isEmpty());
        // On failure the message gives the position of the first false among the recorded changes.
        // The check comes before the third finish(), which rightly brings isPlaying to false.
        QVERIFY2(!playing.contains(false), qPrintable(QString::number(playing.indexOf(false))));
        m_player->finish();
        QTRY_VERIFY(!state().isPlaying);
    }

    // Pauses on the second verse, not the first, so that resuming can be told apart from starting
    // the range over.
    void pauseThenPlayGoesOnFromThePause()
    {
        await(holder().play(10));
        m_player->finish();
        await(holder().pause());
        QVERIFY(!state().isPlaying);
        QCOMPARE(state().currentVerseNumber, 6);
        await(holder().play(10));
        // The paused source goes on; it is not set (and fetched) again.
        QCOMPARE(m_player->calls.mid(m_player->calls.size() - 2), (QStringList{"pause", "resume"}));
        QVERIFY(state().isPlaying);
        // The completion after a resume must still lead to the next verse, 6 to 7, so pausing may
        // not lose the place in the range.
        m_player->finish();
        QCOMPARE(state().currentVerseNumber, 7);
    }

    void anotherRangeResetsAndStartsAtItsFirstVerse()
    {
        // Moves range 10 on to verse 6 before switching, so that a position carried over into
        // range 11 would show.
        await(holder().play(10));
        m_player->finish();
        await(holder().play(11));
        QCOMPARE(state().rangeId, std::optional<qint64>(11));
        QCOMPARE(state().currentVerseNumber, 8);
        // The highlight belongs to the current range only: asking for the range left behind gives
        // 0, although verse 8 is being recited.
        QCOMPARE(holder().highlightedVerse(10), 0);
        QCOMPARE(m_player->calls.mid(m_player->calls.size() - 2), (QStringList{"release", "play 002008.mp3"}));
    }

    void stopResetsAndLateCompletionIsIgnored()
    {
        await(holder().play(10));
        await(holder().stop());
        // After a stop the id is an optional holding 0, not an empty optional; code that tests
        // only has_value() would take it for a range.
        QCOMPARE(state().rangeId, std::optional<qint64>(0));
        QCOMPARE(state().currentVerseNumber, 0);
        QCOMPARE(state().chapterNumber, 2); // kept
        QVERIFY(state().verses.isEmpty());
        // The size of the log is noted so that the late completion can be shown to cause no call
        // at all, neither another play nor another release.
        const int calls = int(m_player->calls.size());
        m_player->finish(); // a completion that arrives after the reset
        QCOMPARE(state().currentVerseNumber, 0);
        QCOMPARE(m_player->calls.size(), calls);
    }

    // The first verse is also the last, so one completion must go straight to the release without
    // looking for verse 11.
    void singleVerseRangeEndsAtOnce()
    {
        await(holder().play(12));
        QCOMPARE(state().currentVerseNumber, 10);
        m_player->finish();
        QTRY_COMPARE(state().currentVerseNumber, 0);
        QCOMPARE(m_player->calls.mid(m_player->calls.size() - 2), (QStringList{"play 002010.mp3", "release"}));
    }

    void playWhileLoadingOrWithoutVerses()
    {
        // A second press while the verses are still being read does not start a second recitation.
        m_verses->delay = 30ms;
        bool first = false;
        // Started without being awaited, so that the next play(10) arrives during the 30 ms read.
        QCoro::connect(holder().play(10), this, [&] { first = true; });
        await(holder().play(10));
        // The first call has to end inside this test, because its callback writes to a local
        // variable captured by reference.
        QTRY_VERIFY(first);
        QCOMPARE(m_verses->reads, 1);
        QCOMPARE(m_player->calls.count("play 002005.mp3"), 1);

        // A range without verses plays nothing and leaves the button on play.
        m_verses->delay = 0ms;
        await(holder().play(99));
        // Unlike after a stop, the id stays at the range asked for, even though it turned out to
        // have no verses.
        QCOMPARE(state().rangeId, std::optional<qint64>(99));
        QVERIFY(!state().loading);
        QVERIFY(!state().isPlaying);
        await(holder().play(99)); // pressing again reads again, without a crash
        // One read for range 10, whose second press added none, and one for each press on range
        // 99: 1 + 1 + 1 = 3. An empty result is therefore not kept as an answer.
        QCOMPARE(m_verses->reads, 3);
    }

    // A file the player cannot play, or no sound output at all: said as what it is, and a clean stop.
    void failureShowsToastAndStopsCleanly_data()
    {
        // Chooses between the two ways the fake can fail; the second column is the translation key
        // expected for it.
        QTest::addColumn<bool>("output");
        QTest::addColumn<QString>("message");
        QTest::newRow("the file") << false << "Recitation_unplayable";
        QTest::newRow("the output") << true << "Recitation_no_output";
    }
    void failureShowsToastAndStopsCleanly()
    {
        QFETCH(bool, output);
        QFETCH(QString, message);
        await(holder().play(10));
        // Lets the failure strike at verse 6, so the replay at the end proves a restart from verse
        // 5 and not a retry of the failed verse.
        m_player->finish();
        if (output)
            m_player->failOutput();
        else
            m_player->fail();
        // Waits for the release first: the checks below rely on the failure having been handled to
        // its end.
        QTRY_COMPARE(m_player->calls.last(), QStringLiteral("release"));
        ToastController *toasts = m_container->read(contextServiceProvider).toasts();
        QCOMPARE(toasts->text(), m_container->read(localizationProvider).translate(message));
        QCOMPARE(state().currentVerseNumber, 0); // nothing stays highlighted
        QCOMPARE(state().rangeId, std::optional<qint64>(0));
        QVERIFY(!state().isPlaying);
        await(holder().play(10));
        QCOMPARE(m_player->calls.last(), QStringLiteral("play 002005.mp3"));
        QVERIFY(state().isPlaying);
    }

    void versesHolderReadsAndDropsLateResults()
    {
        m_verses->delay = 20ms;
        // This handle is kept for the whole test and holds its provider alive until the delayed
        // read delivers.
        auto kept = m_container->watch(versesProvider, qint64(10));
        QVERIFY(kept->state().loading);
        // A QPointer does not own its object and turns null when the object is destroyed, so it
        // can watch the provider without prolonging its life.
        QPointer<VersesProvider> dropped;
        {
            // The handle goes out of scope at the closing brace, while the 20 ms read is still
            // pending; the late result must then find no provider to write to.
            auto handle = m_container->watch(versesProvider, qint64(11));
            dropped = handle.get();
        }
        QTRY_COMPARE(kept->state().verses.size(), 3);
        QVERIFY(!kept->state().loading);
        QTRY_VERIFY(dropped.isNull());
    }

    // The recitation address: base and file name joined by exactly one slash.
    void playbackAddress_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("no slash") << "http://127.0.0.1:9/audio";
        QTest::newRow("a slash") << "http://127.0.0.1:9/audio/";
        QTest::newRow("two slashes") << "http://127.0.0.1:9/audio//";
    }
    void playbackAddress()
    {
        QFETCH(QString, base);
        const QByteArray before = qgetenv("MIRVALE_RECITATION_URL");
        qputenv("MIRVALE_RECITATION_URL", base.toUtf8());
        const QString address = VerseRepositoryImp(*m_container).getPlaybackUrl(2, 1);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the changed variable to later tests.
        qputenv("MIRVALE_RECITATION_URL", before);
        QCOMPARE(address, QStringLiteral("http://127.0.0.1:9/audio/002001.mp3"));
    }

    void panelRules_data()
    {
        QTest::addColumn<qint64>("chapter");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<bool>("invocation");
        // Only a range that begins at verse 1 shows the invocation. Chapters 1 and 9 are
        // exceptions even there, and 2:6 begins inside its chapter.
        QTest::newRow("2:1") << qint64(2) << qint64(1) << true;
        QTest::newRow("1:1") << qint64(1) << qint64(1) << false;
        QTest::newRow("9:1") << qint64(9) << qint64(1) << false;
        QTest::newRow("2:6") << qint64(2) << qint64(6) << false;
    }

    void panelRules()
    {
        QFETCH(qint64, chapter);
        QFETCH(qint64, from);
        QFETCH(bool, invocation);
        FakeVerseRepository repo;
        repo.addRange(1, chapter, from, from + 1);
        QCOMPARE(VersesPanelWatch::showsInvocationFor(repo.ranges.value(1)), invocation);
        QCOMPARE(VersesPanelWatch::invocation().size(), 37);
    }

    void paragraphNumbersAndHighlight()
    {
        FakeVerseRepository repo;
        repo.addRange(1, 2, 11, 12);
        // The second argument is the recited verse and the third the font size in pixels: verse 12
        // is highlighted in a range of 11 and 12.
        const QString html = VersesPanelWatch::paragraphFor(repo.ranges.value(1), 12, 20);
        // Each number hangs on its verse by a no-break space, so it never starts a line by itself.
        const QString noBreak(QChar(0x00A0));
        QVERIFY(html.contains(QStringLiteral("آية 11</span><span style=\"font-size:20px;\">") + noBreak
                              + QStringLiteral("١١</span> ")));
        // The recited verse and its number on the highlight, the space after it and the verse before not.
        QVERIFY(html.contains(QStringLiteral("<span style=\"font-size:20px;background-color:#ffff00;\">آية 12</span>"
                                             "<span style=\"font-size:20px;background-color:#ffff00;\">")
                              + noBreak + QStringLiteral("١٢</span> ")));
        // Exactly two spans carry the colour, the text of verse 12 and its number; a third would
        // mean that the highlight had spread.
        QCOMPARE(html.count("background-color:#ffff00"), 2);
        QVERIFY(html.indexOf("background-color:#ffff00") > html.indexOf(QStringLiteral("١١")));
        QVERIFY(html.contains("dir=\"rtl\""));
        QVERIFY(html.contains("line-height:40px")); // twice the font size, not a share of the font's own
        // Verse 0 matches no verse, so nothing is highlighted.
        QVERIFY(!VersesPanelWatch::paragraphFor(repo.ranges.value(1), 0, 20).contains("background-color"));
    }

    // A verse's trailing space would be a place to break before its number.
    void verseEndingInSpaceKeepsItsNumber()
    {
        FakeVerseRepository repo;
        // The text ends in two spaces, and both must be gone before the closing tag.
        repo.addRange(1, 2, 5, 5, QStringLiteral("كلمة  "));
        const QString html = VersesPanelWatch::paragraphFor(repo.ranges.value(1), 0, 20);
        QVERIFY(html.contains(QStringLiteral("كلمة</span>")));
    }

    void paragraphSizesAreWholePixels_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("line");
        // The line height is twice the exact size, rounded once: 13.3 gives 26.6 and so 27, not 2
        // x 13 = 26. Likewise 26.6 gives 53.2 and so 53, not 54.
        QTest::newRow("-3x of 19") << 13.3 << "font-size:13px;"
                                   << "line-height:27px;";
        QTest::newRow("1x of 19") << 19.0 << "font-size:19px;"
                                  << "line-height:38px;";
        QTest::newRow("+3x of 19") << 26.6 << "font-size:27px;"
                                   << "line-height:53px;";
    }

    // The rich-text engine drops a fractional pixel size ("13.30px") and keeps the base size instead.
    void paragraphSizesAreWholePixels()
    {
        QFETCH(double, size);
        QFETCH(QString, font);
        QFETCH(QString, line);
        FakeVerseRepository repo;
        repo.addRange(1, 2, 1, 2);
        const QString html = VersesPanelWatch::paragraphFor(repo.ranges.value(1), 0, size);
        // Two verses with a text span and a number span each make four font sizes.
        QCOMPARE(html.count(font), 4);
        QVERIFY(!html.contains(QStringLiteral(".")));
        QVERIFY(html.contains(line));
    }

    void spotlight_data()
    {
        QTest::addColumn<qint64>("recited");
        QTest::addColumn<qint64>("spotlit");
        QTest::addColumn<double>("strength");
        QTest::addColumn<QStringList>("backgrounds"); // per verse 1, 2, 3
        QTest::newRow("full") << qint64(0) << qint64(2) << 1.0 << QStringList{"", "#ffffff00", ""};
        // The colour is written as #AARRGGBB: half strength is 0.5 x 255 = 127.5, rounded to 128,
        // which is 80 in hexadecimal.
        QTest::newRow("half faded") << qint64(0) << qint64(3) << 0.5 << QStringList{"", "", "#80ffff00"};
        // At strength 0 the background is left out altogether instead of being written as a fully
        // transparent colour.
        QTest::newRow("faded out") << qint64(0) << qint64(2) << 0.0 << QStringList{"", "", ""};
        // The recitation's highlight wins over the spotlight and does not fade; it is written
        // without alpha, which tells the two apart.
        QTest::newRow("recited verse keeps its own") << qint64(2) << qint64(2) << 0.5 << QStringList{"", "#ffff00", ""};
        QTest::newRow("beside the recited verse")
            << qint64(1) << qint64(3) << 1.0 << QStringList{"#ffff00", "", "#ffffff00"};
        QTest::newRow("verse the range lacks") << qint64(0) << qint64(9) << 1.0 << QStringList{"", "", ""};
    }

    // A verse gone to shows on the recitation's yellow, fading with the strength.
    void spotlight()
    {
        QFETCH(qint64, recited);
        QFETCH(qint64, spotlit);
        QFETCH(double, strength);
        QFETCH(QStringList, backgrounds);
        FakeVerseRepository repo;
        repo.addRange(1, 2, 1, 3);
        const QString html = VersesPanelWatch::paragraphFor(repo.ranges.value(1), recited, 20, {spotlit, strength});
        for (int order = 1; order <= 3; ++order) {
            // The tag end before the text and the bracket after it pin the match to the whole
            // verse text, not to its number span.
            const QString verseStart = QStringLiteral("\">آية %1<").arg(order);
            const qsizetype at = html.indexOf(verseStart);
            QVERIFY(at > 0);
            // Searches backwards from the text for the span that opens it, so that the style
            // examined belongs to this verse and not to a neighbour.
            const qsizetype spanStart = html.lastIndexOf(QStringLiteral("<span"), at);
            const QString style = html.mid(spanStart, at - spanStart);
            const QString expected = backgrounds.at(order - 1);
            if (expected.isEmpty())
                QVERIFY2(!style.contains("background-color"), qPrintable(style));
            else
                QVERIFY2(style.contains(QStringLiteral("background-color:") + expected + QLatin1Char(';')),
                         qPrintable(style));
        }
    }
};

// No GUI application is needed, since the HTML is compared as text; the core application still
// supplies the event loop that the awaits and QTRY checks run on.
QTEST_GUILESS_MAIN(RecitationTest)
#include "recitation_test.moc"
