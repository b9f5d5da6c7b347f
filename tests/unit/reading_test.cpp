/*
 * Tests the reading screens' logic without a window or a database: state objects, the chapter and
 * range holders, the watch objects over them, the list model, and the pure functions for
 * scrolling, card text and verse input. Before a test, init() builds a fresh container whose
 * repository providers return two fakes. Reads pass from a watch or holder through the container
 * to a fake, which logs them in calls, holds them at a gate or fails them on request. Tests close
 * a gate, start a read, look at the state in between, then open the gate. Table-driven tests take
 * their rows from the matching _data slot.
 */
#include "reading_fakes.h"

#include "core/container/container.h"
#include "core/services/localization.h"
#include "features/enterpretations/presentation/components/reading/chapter_titles.h"
#include "features/enterpretations/presentation/components/reading/chapter_watch.h"
#include "features/enterpretations/presentation/components/reading/list_geometry.h"
#include "features/enterpretations/presentation/components/search/go_to_verse.h"
#include "features/enterpretations/presentation/models/range_card.h"
#include "features/enterpretations/presentation/components/reading/range_list_model.h"
#include "features/enterpretations/presentation/components/reading/range_watch.h"
#include "features/enterpretations/presentation/components/reading/scroll_paging.h"
#include "features/enterpretations/presentation/providers/chapter_number_provider.h"
#include "features/enterpretations/presentation/providers/chapter_provider.h"
#include "features/enterpretations/presentation/providers/range_provider.h"
#include "support/coro_test.h"

#include <QPointer>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace mirvale;

namespace {

using Text = RangeTranslationEntity::Fields;

// The literals in this file are UTF-8, with Chinese, Arabic-Indic and hooked Latin letters, so
// they are decoded explicitly.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// The other fields stay unset rather than empty. The difference matters, because a field that is
// set to an empty string still makes a section on a card (see cardSections_data).
Text translationOnly(const char *translation) { return Text{.translation = s(translation)}; }

// Lets the deferred deletion of a discarded holder wait, so the test can see that nothing is written
// to it afterwards.
void keepAlive(QObject *holder) { QCoreApplication::removePostedEvents(holder, QEvent::DeferredDelete); }

} // namespace

// The fixture for all the tests. The tests keep a hold on both fakes, so they can close gates,
// name failing reads and look at the call log while the container is using the same objects.
class ReadingTest : public QObject
{
    Q_OBJECT

    std::shared_ptr<FakeChapterRepository> m_chapters;
    // Besides the ranges themselves, tests use its calls log (such as "get 2 1 0"), its counts
    // log, its gate and its list of failing reads.
    std::shared_ptr<FakeRangeRepository> m_ranges;
    // Rebuilt for every test, so a holder or a chapter number set in one test can't show up in the
    // next.
    std::unique_ptr<Container> m_container;

    // Gives out ids one after another from firstId, in the order of the spans. The caller picks
    // firstId so that ids don't collide between chapters: with firstId 2, three spans get 2, 3 and
    // 4.
    void addRanges(qint64 chapter, QList<std::pair<qint64, qint64>> spans, qint64 firstId)
    {
        // Ids run on across chapters, which lets a test tell from an id alone which chapter a
        // range came from.
        qint64 id = firstId;
        for (auto [from, to] : spans)
            m_ranges->all << fakeRange(id++, chapter, from, to, translationOnly("text"));
    }

    // The returned handle is what keeps the holder in the container. Store it for as long as the
    // test needs the holder: once the last handle is gone, the member is dropped.
    WatchHandle<ChapterProvider> watchChapter(qint64 n) { return m_container->watch(chapterProvider, n); }
    // Keyed by range id, not by chapter. Two watchers of the same id share one holder, as
    // stateBetweenTheTwoReads relies on.
    WatchHandle<RangeProvider> watchRange(qint64 id) { return m_container->watch(rangeProvider, id); }

private slots:
    // Qt Test calls this before every test function and again before every data row, so a row
    // never sees the calls or failures of the row before it.
    void init()
    {
        m_chapters = std::make_shared<FakeChapterRepository>();
        m_ranges = std::make_shared<FakeRangeRepository>();
        // The numbers many tests rest on: range 1 is the only one of chapter 1; ranges 2, 3 and 4
        // make up chapter 2, verses 1-5, 6-10 and 11-20. Changing them changes the expected ids,
        // offsets and call logs below.
        addRanges(1, {{1, 7}}, 1);
        addRanges(2, {{1, 5}, {6, 10}, {11, 20}}, 2);
        // Adds nothing, but states that chapter 3 has no ranges;
        // chapterWithoutRangesEndsAfterOneRequest depends on it.
        addRanges(3, {}, 5);
        // Local copies, because a lambda can't capture a member by value directly. The overrides
        // then share ownership of the fakes instead of reaching through the test object.
        auto chapters = m_chapters;
        auto ranges = m_ranges;
        m_container = std::make_unique<Container>(std::vector<Override>{
            override(chapterRepositoryProvider, [chapters](Container &) { return chapters; }),
            override(rangeRepositoryProvider, [ranges](Container &) { return ranges; }),
        });
    }

    // Runs after every test and data row, also after a failed one, so no test has to take its
    // container down itself.
    void cleanup()
    {
        // The container goes first, so that whatever it discards has posted its deferred deletion
        // by the time the next line delivers those events.
        m_container.reset();
        // A null receiver means the events of all objects. Without this, discarded holders could
        // outlive their test and be destroyed in the middle of a later one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ChapterState

    void chapterCopyWithKeepsWhatIsNotGiven()
    {
        // The starting state says loading, so a screen has something to show before any read has
        // answered. A page size of 1 is what makes the request counts in this file equal to the
        // number of ranges plus one.
        ChapterState initial;
        QVERIFY(!initial.chapter && !initial.chapterIntroduction);
        QCOMPARE(initial.pageSize, 1);
        QCOMPARE(initial.offset, 0);
        QVERIFY(initial.loading && !initial.rangesLoading && !initial.isEnd);

        // Fields are given by name and the rest carry over. False counts as given here: loading
        // goes from true to false.
        const ChapterState read = initial.copyWith({.chapter = fakeChapter(2), .loading = false});
        QCOMPARE(read.chapter->id(), 2);
        // Built from read, not from initial, so the chapter and the cleared loading flag must both
        // come through although neither is named.
        const ChapterState paged = read.copyWith({.offset = 3, .rangesLoading = true});
        QVERIFY(paged.chapter.has_value()); // a copy never clears the chapter
        QCOMPARE(paged.offset, 3);
        QVERIFY(!paged.loading);
        QCOMPARE(paged.pageSize, 1);
        // Equality compares contents. Later tests use it to show that a whole state stayed as it
        // was, so it has to notice a difference in offset and rangesLoading.
        QVERIFY(paged != read);
        QVERIFY(read.copyWith({}) == read);
    }

    void rangeCopyWithKeepsWhatIsNotGiven()
    {
        RangeState initial;
        QVERIFY(!initial.range && initial.chapterRanges.isEmpty() && initial.loading);
        // Index 1 is the range with id 2, as index 0 holds the one range of chapter 1. Designated
        // initialisers must follow the order of declaration, which is why loading comes before
        // range.
        const RangeState read = initial.copyWith({.loading = false, .range = m_ranges->all[1]});
        const RangeState listed = read.copyWith({.chapterRanges = m_ranges->ofChapter(2)});
        QCOMPARE(listed.range->id(), 2);
        QVERIFY(!listed.loading);
        QCOMPARE(listed.chapterRanges.size(), 3);
    }

    // ChapterProvider

    void createdHolderReadsChapterThenIntroduction()
    {
        // Closed before the holder exists, because creating the holder starts the read at once:
        // the call is already in the log two lines further on, with no event processed in between.
        m_chapters->gate.closed = true;
        auto holder = watchChapter(2);
        QVERIFY(holder->state().loading);
        QCOMPARE(m_chapters->calls, QStringList{"chapter 2"}); // the introduction waits for the chapter
        m_chapters->gate.open();
        QTRY_VERIFY(!holder->state().loading);
        // The order of the log is the point: the introduction is asked for after the chapter's
        // answer, not alongside it.
        QCOMPARE(m_chapters->calls, (QStringList{"chapter 2", "introduction 2"}));
        QCOMPARE(holder->state().chapter->id(), 2);
        QCOMPARE(holder->state().chapterIntroduction->title(), QStringLiteral("Title 2"));
        QVERIFY(m_ranges->calls.isEmpty()); // pages come from the screen
    }

    void chapterWithoutRangesEndsAfterOneRequest()
    {
        auto holder = watchChapter(3);
        // Nobody asks for pages on the holder's behalf, so the test does. await() runs until the
        // request is done, and the state can be checked straight away.
        await(holder->loadNextRange());
        // The logged numbers are chapter, page size and offset.
        QCOMPARE(m_ranges->calls, QStringList{"get 3 1 0"});
        QVERIFY(holder->state().isEnd);
        // The offset moves on by one even for an empty page. It counts requests that were
        // answered, not ranges, so here it is 1 with no ranges.
        QCOMPARE(holder->state().offset, 1);
        QVERIFY(holder->state().ranges.isEmpty());
        QVERIFY(!holder->state().rangesLoading);
    }

    void threeRangesEndAfterFourRequests()
    {
        auto holder = watchChapter(2);
        // Three requests bring ranges 2, 3 and 4. A full page doesn't tell whether another
        // follows, so the end isn't known yet.
        for (int i = 0; i < 3; ++i)
            await(holder->loadNextRange());
        QVERIFY(!holder->state().isEnd);
        QCOMPARE(holder->state().offset, 3);
        // The fourth request, at offset 3, comes back empty, and that is what sets isEnd. The
        // offset ends at 4, one more than the number of ranges.
        await(holder->loadNextRange());
        QVERIFY(holder->state().isEnd);
        QCOMPARE(holder->state().offset, 4);
        QList<qint64> ids;
        for (const Range &r : holder->state().ranges)
            ids << r.id();
        // Pages are appended in the order they were read; none is repeated or replaces an earlier
        // one.
        QCOMPARE(ids, (QList<qint64>{2, 3, 4}));
        QCOMPARE(m_ranges->calls, (QStringList{"get 2 1 0", "get 2 1 1", "get 2 1 2", "get 2 1 3"}));
        // The ranges carry their commentary for the cards.
        QVERIFY(holder->state().ranges.first().hasTranslation());
    }

    void secondPageRequestWhileOneRunsIsIgnored()
    {
        auto holder = watchChapter(2);
        // Closes the gate of the ranges alone. The chapter's own read goes through the other fake
        // and isn't held up.
        m_ranges->gate.closed = true;
        // The task is kept in a variable and awaited at the end, while the second request is made
        // with the first one still open.
        auto first = holder->loadNextRange();
        QVERIFY(holder->state().rangesLoading);
        const ChapterState during = holder->state();
        // The spy starts here, after the change that set rangesLoading, so a count of 0 speaks for
        // the second request alone.
        QSignalSpy changes(holder.get(), &ChapterProvider::stateChanged);
        auto second = holder->loadNextRange();
        // Ready at once: the ignored request returns without waiting for the one that is running.
        // Were it queued instead, the log below would hold "get 2 1 1" as well.
        QVERIFY(second.isReady());
        QCOMPARE(changes.count(), 0);
        QVERIFY(holder->state() == during);
        m_ranges->gate.open();
        await(std::move(first));
        QCOMPARE(m_ranges->calls, QStringList{"get 2 1 0"});
        QCOMPARE(holder->state().offset, 1);
        QVERIFY(!holder->state().rangesLoading);
    }

    void loadAndPageOverlapWithoutUndoingEachOther()
    {
        // Holds back the chapter while pages can pass, which forces the order a slow chapter read
        // would give.
        m_chapters->gate.closed = true;
        auto holder = watchChapter(2);
        await(holder->loadNextRange()); // the page lands while the chapter is still being read
        QCOMPARE(holder->state().ranges.size(), 1);
        m_chapters->gate.open();
        QTRY_VERIFY(!holder->state().loading);
        // The chapter's result must be merged into the state as it is now. Written over a copy
        // taken before the page landed, it would put ranges back to empty and offset back to 0.
        QCOMPARE(holder->state().ranges.size(), 1);
        QCOMPARE(holder->state().offset, 1);
        QVERIFY(holder->state().chapter.has_value());
    }

    void resultsAfterDiscardAreDropped_data()
    {
        // The chapter's read is under way in both rows; the second adds a page request, so that
        // two reads come back to a discarded holder.
        QTest::addColumn<bool>("pageRequest");
        QTest::newRow("load") << false;
        QTest::newRow("page request") << true;
    }

    void resultsAfterDiscardAreDropped()
    {
        QFETCH(bool, pageRequest);
        m_chapters->gate.closed = true;
        m_ranges->gate.closed = true;
        auto handle = watchChapter(2);
        // A QPointer becomes null when its object is destroyed, which lets the test check that the
        // holder still exists, without keeping the container's member alive as a handle would.
        QPointer<ChapterProvider> holder = handle.get();
        // The task goes out of scope with the branch, so the test doesn't hold it while the read
        // is waiting at the gate.
        if (pageRequest)
            auto page = holder->loadNextRange();
        const ChapterState before = holder->state();
        QSignalSpy changes(holder.data(), &ChapterProvider::stateChanged);
        // Letting go of the last handle takes the member out of the container at once. The object
        // itself is deleted later, through the event loop.
        handle.reset();
        QVERIFY(!m_container->hasMember(chapterProvider, qint64(2)));
        // Must come before any events are processed; afterwards the holder could be gone and there
        // would be nothing left to look at.
        keepAlive(holder);
        QVERIFY(holder);

        m_chapters->gate.open();
        m_ranges->gate.open();
        // Gives the released reads their chance to finish. The checks after it show that no signal
        // was sent and no field changed.
        QCoreApplication::processEvents();
        QVERIFY(holder);
        QCOMPARE(changes.count(), 0);
        QVERIFY(holder->state() == before);

        // Coming back reads everything again, into a new holder.
        auto again = watchChapter(2);
        // The old holder is still alive at this point, so the two can't happen to share an address
        // and the comparison means something.
        QVERIFY(again.get() != holder.data());
        QCOMPARE(again->state().offset, 0);
        // keepAlive() took the posted deletion away, and cleanup() has none left to deliver for
        // this object. The test has to delete it by hand.
        delete holder.data();
    }

    // A failed read says so and stops; only retry reads again, and then what failed comes in.
    void failedReadsStopUntilRetried_data()
    {
        // The name of the read that is to fail, in the spelling the fakes use. chapterRead tells
        // whether the chapter's own data still arrives.
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("chapterRead");
        // The first frame asks for the first page whether or not the chapter has been read.
        QTest::newRow("chapter") << "chapter" << false;
        QTest::newRow("introduction") << "introduction" << false;
        // The count belongs to what the chapter needs: when it fails, the watch reports
        // chapterFailed, just as for the chapter and its introduction.
        QTest::newRow("count") << "count" << false;
        // Here the chapter is complete and just the page is missing, so failed() is set and
        // chapterFailed() is not.
        QTest::newRow("page") << "get" << true;
    }

    void failedReadsStopUntilRetried()
    {
        QFETCH(QString, read);
        QFETCH(bool, chapterRead);
        // The name goes to both fakes, which lets one table cover the reads of either repository.
        m_chapters->failing << read;
        m_ranges->failing << read;
        // Must be set up before the read starts. It also checks something: Qt Test fails the test
        // if no matching warning arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: the database is gone"));
        ChapterWatch watch;
        watch.setChapterNumber(2);
        // Given last, once the chapter number is known, as this is the step that starts the
        // reading.
        watch.setContainer(m_container.get());
        watch.firstFrameDrawn();
        QTRY_VERIFY(!watch.loading());
        QTRY_VERIFY(chapterRead ? watch.failed() : watch.chapterFailed());
        QVERIFY(!watch.rangesLoading());
        QCOMPARE(watch.hasChapter(), chapterRead);
        QCOMPARE(watch.chapterFailed(), !chapterRead);
        // A failed page leaves the offset at 0, so the retry asks for the same page again. In the
        // other rows the first page did arrive, and the offset is 1 although the chapter failed.
        QTRY_COMPARE(watch.offset(), chapterRead ? 0 : 1);

        // After a failed page, scrolling and rows coming into view ask for nothing more.
        const QStringList before = m_ranges->calls;
        // Position 1000 of 1000 is at the very end, where a healthy list would load. The failure
        // has to hold back both ways of asking.
        if (chapterRead) {
            watch.scrolledTo(1000, 1000);
            watch.rowShown(2);
            QCoreApplication::processEvents();
            QCOMPARE(m_ranges->calls, before);
        } else {
            // Names row 2 as wanted here too, so that all four rows of the table finish in the
            // same way after the retry.
            watch.rowShown(2);
        }
        // If the chapter fails, its introduction is never asked for and the log has 1 entry. In
        // the other rows both were asked for, which makes 2.
        QCOMPARE(m_chapters->calls.size(), 2 - int(read == QLatin1String("chapter")));

        // The cause is removed before retry(); otherwise the retry would fail again and log a
        // second warning.
        m_chapters->failing.clear();
        m_ranges->failing.clear();
        watch.retry();
        QTRY_VERIFY(watch.hasChapter());
        QVERIFY(!watch.failed() && !watch.chapterFailed());
        QCOMPARE(watch.ranges()->count(), 3);
        QTRY_VERIFY(watch.isEnd()); // row 2 was wanted: the whole chapter, then the empty page
        // Three ranges and the empty page. The retry picks up from where the reading stopped, so
        // the count is the same as for a run without failure.
        QCOMPARE(watch.offset(), 4);
        QCOMPARE(watch.ranges()->loadedCount(), 3);
    }

    // Every counted range has a row from the start; a row in view brings the pages up to it, the
    // last row also the empty page that ends the list.
    void rowsInViewBringTheirPages_data()
    {
        // Row r needs r + 1 pages: row 0 stops at offset 1 and row 1 at offset 2. The last row
        // would need 3 and goes on to 4, for the empty page.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("isEnd");
        QTest::newRow("first") << 0 << 1 << false;
        QTest::newRow("second") << 1 << 2 << false;
        QTest::newRow("last") << 2 << 4 << true;
        // A row beyond the count behaves like the last one. The end of the list stops it at offset
        // 4; it doesn't go on asking towards 8.
        QTest::newRow("past the last") << 7 << 4 << true;
    }

    void rowsInViewBringTheirPages()
    {
        QFETCH(int, row);
        QFETCH(int, offset);
        QFETCH(bool, isEnd);
        ChapterWatch watch;
        watch.setChapterNumber(2);
        watch.setContainer(m_container.get());
        QTRY_VERIFY(!watch.loading());
        // The count is read once, together with the chapter and before any page, which is how the
        // list gets its three rows with none of them loaded.
        QCOMPARE(m_ranges->counts, QList<qint64>{2});
        QCOMPARE(watch.ranges()->count(), 3);
        QCOMPARE(watch.ranges()->loadedCount(), 0);
        watch.rowShown(row); // before the first frame: nothing yet
        QCoreApplication::processEvents();
        QVERIFY(m_ranges->calls.isEmpty());
        watch.firstFrameDrawn();
        watch.rowShown(row);
        QTRY_COMPARE(watch.offset(), offset);
        QTRY_VERIFY(!watch.rangesLoading());
        // One more turn of the event loop, so that a request chained on by mistake would show up
        // before the offset is checked a second time.
        QCoreApplication::processEvents();
        QCOMPARE(watch.offset(), offset); // and no further
        QCOMPARE(watch.isEnd(), isEnd);
        QCOMPARE(watch.ranges()->count(), 3);
        // At offset 4 three rows are loaded, since the last page held nothing.
        QCOMPARE(watch.ranges()->loadedCount(), std::min(offset, 3));
        QCOMPARE(m_ranges->calls.size(), offset);
    }

    // chapterNumberProvider and ChapterWatch

    void chapterNumberStartsAtOne() { QCOMPARE(m_container->read(chapterNumberProvider).value(), 1); }

    void firstFrameSetsTheChapterAndAsksForTheFirstPage()
    {
        ChapterWatch watch;
        watch.setChapterNumber(2);
        watch.setContainer(m_container.get());
        QVERIFY(m_ranges->calls.isEmpty());
        watch.firstFrameDrawn();
        // Set directly by the first frame, without waiting for a read. Before that the number
        // still has its starting value, 1.
        QCOMPARE(m_container->read(chapterNumberProvider).value(), 2);
        QTRY_COMPARE(watch.offset(), 1);
        QCOMPARE(watch.ranges()->loadedCount(), 1);
        QCOMPARE(watch.ranges()->count(), 3); // the other two counted ranges hold their places
        QCOMPARE(watch.ranges()->card(0).id, 2);
    }

    void scrollTrigger_data()
    {
        // The rule behind the rows: load when maxExtent - position is at most 600 and the list
        // hasn't ended. 1000 - 399 = 601 doesn't load, 1000 - 400 = 600 does.
        QTest::addColumn<qreal>("position");
        QTest::addColumn<qreal>("maxExtent");
        QTest::addColumn<bool>("isEnd");
        QTest::addColumn<bool>("loads");
        QTest::newRow("far from the end") << 0.0 << 1000.0 << false << false;
        QTest::newRow("just outside 600") << 399.0 << 1000.0 << false << false;
        QTest::newRow("exactly 600 from the end") << 400.0 << 1000.0 << false << true;
        QTest::newRow("at the end") << 1000.0 << 1000.0 << false << true;
        // With nothing to scroll, the distance to the end is 0 and more is loaded. A short first
        // page could otherwise never bring the second, as no scrolling would happen.
        QTest::newRow("content fits") << 0.0 << 0.0 << false << true;
        QTest::newRow("at the end, list ended") << 1000.0 << 1000.0 << true << false;
    }

    void scrollTrigger()
    {
        QFETCH(qreal, position);
        QFETCH(qreal, maxExtent);
        QFETCH(bool, isEnd);
        QFETCH(bool, loads);
        QCOMPARE(ScrollPaging::shouldLoad(position, maxExtent, isEnd), loads);
    }

    // A list's measures as the trigger takes them: the position from the content's origin with the
    // top margin, the extent never below 0.
    void scrollExtent_data()
    {
        // The expected values follow from position = contentY - originY + top margin, and
        // maxExtent = contentHeight + both margins - height. For the first row that is -20 - 0 +
        // 20 = 0 and 3000 + 40 - 700 = 2340.
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<qreal>("originY");
        QTest::addColumn<qreal>("contentHeight");
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("position");
        QTest::addColumn<qreal>("maxExtent");
        // Margins of 20 above and below, as the reading lists have them.
        QTest::newRow("at the start") << -20.0 << 0.0 << 3000.0 << 700.0 << 0.0 << 2340.0;
        // A header moves the content's origin to -500. Taking the origin off gives -520 + 500 + 20
        // = 0, the same start as without a header.
        QTest::newRow("a header above the first card") << -520.0 << -500.0 << 3000.0 << 700.0 << 0.0 << 2340.0;
        QTest::newRow("some way down") << 980.0 << 0.0 << 3000.0 << 700.0 << 1000.0 << 2340.0;
        // 300 + 40 - 700 would be -360; the extent stops at 0.
        QTest::newRow("content shorter than the view") << -20.0 << 0.0 << 300.0 << 700.0 << 0.0 << 0.0;
    }

    void scrollExtent()
    {
        QFETCH(qreal, contentY);
        QFETCH(qreal, originY);
        QFETCH(qreal, contentHeight);
        QFETCH(qreal, height);
        QFETCH(qreal, position);
        QFETCH(qreal, maxExtent);
        const ScrollPaging::Extent extent = ScrollPaging::extentOf(contentY, originY, 20, 20, contentHeight, height);
        QCOMPARE(extent.position, position);
        QCOMPARE(extent.maxExtent, maxExtent);
    }

    // The place kept for the reading line: the card read there, the chapter over the introduction
    // or below the last card, nothing over a place not read yet.
    void placeOnTheReadingLine_data()
    {
        // Row -1 means that no card lies on the line. Whether the card has been read matters just
        // where there is a row.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qreal>("line");
        QTest::addColumn<int>("place");
        using Place = ListGeometry::Place;
        // The introduction ends at 0, where the first card starts.
        QTest::newRow("a card read") << 3 << true << 2400.0 << int(Place::Range);
        QTest::newRow("the introduction") << -1 << false << -200.0 << int(Place::Chapter);
        QTest::newRow("below the last card") << -1 << false << 9000.0 << int(Place::Chapter);
        QTest::newRow("a place not read yet") << 3 << false << 2400.0 << int(Place::Unknown);
    }

    void placeOnTheReadingLine()
    {
        QFETCH(int, row);
        QFETCH(bool, read);
        QFETCH(qreal, line);
        QFETCH(int, place);
        // The last argument is the top of the first card. The enum is compared as an int because
        // the table carries it as one.
        QCOMPARE(int(ListGeometry::placeOf(row, read, line, 0)), place);
    }

    // What a key acts on: the row on its line, or while the introduction is on that line, the first
    // row once its top is in view.
    void rowAKeyActsOn_data()
    {
        QTest::addColumn<int>("rowOnLine");
        QTest::addColumn<qreal>("line");
        QTest::addColumn<qreal>("viewBottom");
        QTest::addColumn<int>("row");
        QTest::newRow("a card on the line") << 4 << 3000.0 << 3500.0 << 4;
        // The line at -300 is above the first card's top at 0, and the bottom of the view at 200
        // is below it. Some of the card can be seen, so the key acts on row 0.
        QTest::newRow("the introduction, the first card below it") << -1 << -300.0 << 200.0 << 0;
        // The view ends at -100, above the first card, so there is no row in sight to act on and
        // the answer stays -1.
        QTest::newRow("the introduction fills the view") << -1 << -700.0 << -100.0 << -1;
        // No row on the line here either, but the line is past the cards and not over the
        // introduction, so the key must not jump back to row 0.
        QTest::newRow("below the last card") << -1 << 9000.0 << 9500.0 << -1;
    }

    void rowAKeyActsOn()
    {
        QFETCH(int, rowOnLine);
        QFETCH(qreal, line);
        QFETCH(qreal, viewBottom);
        QFETCH(int, row);
        QCOMPARE(ListGeometry::rowToActOn(rowOnLine, line, 0, viewBottom), row);
    }

    // A header that changed height takes a view back to the start only where it was near it (within
    // 100) before the change.
    void headerChangeKeepsTheStart_data()
    {
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<qreal>("previousHeight");
        QTest::addColumn<bool>("backToStart");
        // A top margin of 20; the start of a view over a header of h is at -h - 20.
        QTest::newRow("at the start") << -520.0 << 500.0 << true;
        // The start is at -520. -421 is 99 away and still counts as the start; the next row, at
        // -420, is exactly 100 away and no longer does.
        QTest::newRow("just within the start") << -421.0 << 500.0 << true;
        QTest::newRow("at the edge of the start") << -420.0 << 500.0 << false;
        QTest::newRow("moved on") << 800.0 << 500.0 << false;
    }

    void headerChangeKeepsTheStart()
    {
        QFETCH(qreal, contentY);
        QFETCH(qreal, previousHeight);
        QFETCH(bool, backToStart);
        // The height before the change is the one to pass. Measured against the new height, a view
        // that was at the start would look as if it had moved.
        QCOMPARE(ListGeometry::wasAtStart(contentY, 20, previousHeight), backToStart);
        // The origin lies one header height above 0, so a header of 500 puts the start at -500 -
        // 20 = -520.
        QCOMPARE(ListGeometry::startY(-previousHeight, 20), -previousHeight - 20);
    }

    // Where the view goes for the recited verse: a third of the way down, inside the content; a verse
    // in view stays where it is unless it is placed anyway.
    void recitedVersePlace_data()
    {
        // The target is verseTop - 600 / 3, kept between the content's start at -500 and the last
        // full view at 5500 - 600 = 4900. For a verse at 3000 that gives 2800.
        QTest::addColumn<qreal>("verseTop");
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<bool>("placeAnyway");
        QTest::addColumn<qreal>("viewY");
        // A view 600 high over content from -500 to 5500; the verse is 40 high.
        QTest::newRow("in view, left") << 1200.0 << 1000.0 << false << 1000.0;
        // The verse at 1200 is visible from 900 to 1500, but placing it anyway moves the view to
        // 1200 - 200 = 1000.
        QTest::newRow("in view, placed anyway") << 1200.0 << 900.0 << true << 1000.0;
        QTest::newRow("below the view") << 3000.0 << 1000.0 << false << 2800.0;
        // -400 - 200 = -600 lies before the content, so the view stops at -500.
        QTest::newRow("near the start: the start") << -400.0 << 1000.0 << false << -500.0;
        // 5450 - 200 = 5250 would show empty space below the content, so the view stops at 4900.
        QTest::newRow("near the end: the end") << 5450.0 << 1000.0 << false << 4900.0;
        // The target would be 1199.5, half a pixel from where the view is. Such a small step is
        // left out even when the verse is to be placed anyway.
        QTest::newRow("within a pixel: stays") << 1399.5 << 1200.0 << true << 1200.0;
    }

    void recitedVersePlace()
    {
        QFETCH(qreal, verseTop);
        QFETCH(qreal, contentY);
        QFETCH(bool, placeAnyway);
        QFETCH(qreal, viewY);
        // The numbers are the view's height, the content's origin and the content's height: -500 +
        // 6000 gives the lower edge of 5500.
        QCOMPARE(ListGeometry::verseViewY(verseTop, verseTop + 40, contentY, 600, -500, 6000, placeAnyway), viewY);
    }

    void scrollingPagesOneAtATimeUntilTheEnd()
    {
        ChapterWatch watch;
        watch.setChapterNumber(2);
        watch.setContainer(m_container.get());
        watch.scrolledTo(1000, 1000); // before the first frame: the first page is the frame's to ask for
        QVERIFY(m_ranges->calls.isEmpty());
        watch.firstFrameDrawn();
        QTRY_COMPARE(watch.offset(), 1);
        watch.scrolledTo(0, 1000); // far from the end
        QCoreApplication::processEvents();
        QCOMPARE(m_ranges->calls.size(), 1);

        // Keeps the second page waiting, so that the next two scroll positions both fall into one
        // read.
        m_ranges->gate.closed = true;
        // 500 from the end, within the 600 that trigger a page. The next call is closer still, but
        // a page is already being read and the log stays at two.
        watch.scrolledTo(500, 1000);
        watch.scrolledTo(600, 1000); // while the page is read
        QCOMPARE(m_ranges->calls.size(), 2);
        m_ranges->gate.open();
        QTRY_COMPARE(watch.offset(), 2);
        // More rounds than are needed: the first brings the third range, the second the empty
        // page, and the remaining three must ask for nothing.
        for (int i = 0; i < 5; ++i) {
            watch.scrolledTo(1000, 1000);
            QTRY_VERIFY(!watch.rangesLoading());
        }
        QVERIFY(watch.isEnd());
        QCOMPARE(watch.offset(), 4); // three ranges, four requests, nothing after the end
        QCOMPARE(watch.ranges()->count(), 3);
    }

    void chapterArrowRules_data()
    {
        // The arrows stop at 1 and 114. There is no wrapping round from the last chapter to the
        // first.
        QTest::addColumn<int>("chapter");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::newRow("1") << 1 << false << true;
        QTest::newRow("2") << 2 << true << true;
        QTest::newRow("113") << 113 << true << true;
        QTest::newRow("114") << 114 << true << false;
    }

    void chapterArrowRules()
    {
        QFETCH(int, chapter);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        // No container is given: the two arrow rules depend on the chapter number alone and start
        // no read.
        ChapterWatch watch;
        watch.setChapterNumber(chapter);
        QCOMPARE(watch.hasPreviousChapter(), previous);
        QCOMPARE(watch.hasNextChapter(), next);
    }

    void watchLetsItsHolderGo()
    {
        {
            // The inner block ends the watch's life before the container is looked at again. The
            // member has to go with it, without events being processed first.
            ChapterWatch watch;
            watch.setChapterNumber(2);
            watch.setContainer(m_container.get());
            QVERIFY(m_container->hasMember(chapterProvider, qint64(2)));
        }
        QVERIFY(!m_container->hasMember(chapterProvider, qint64(2)));
    }

    // RangeListModel

    void pagesAppendRowsWithoutRebuilding()
    {
        RangeListModel model;
        // Checks every insertion, reset and change against what the model then answers.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The spies tell appending from rebuilding. A reset would make an attached view build its
        // rows anew, even though the model's contents would be right in both cases.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        const QList<Range> chapter2 = m_ranges->ofChapter(2);
        // The caller hands over the whole list so far, not just the new page. The model finds out
        // for itself what was added.
        model.setRanges(chapter2.mid(0, 1));
        model.setRanges(chapter2.mid(0, 2));
        model.setRanges(chapter2.mid(0, 2)); // no change
        model.setRanges(chapter2);
        // Four calls but three insertions, because the repeated list adds nothing.
        QCOMPARE(inserted.count(), 3);
        // Arguments 1 and 2 of rowsInserted are the first and last new row: the last call added
        // row 2 alone.
        QCOMPARE(inserted.last().at(1).toInt(), 2);
        QCOMPARE(inserted.last().at(2).toInt(), 2);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(model.count(), 3);
        QCOMPARE(model.data(model.index(1), RangeListModel::RangeIdRole).toLongLong(), 3);

        // Chapter 1's list doesn't continue the rows that are there, so nothing can be kept and
        // the model resets.
        model.setRanges(m_ranges->ofChapter(1)); // another list altogether
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.count(), 1);
        QCOMPARE(model.card(0).id, 1);
    }

    // A list that knows its length: placeholders first, filled in place, dropped when the pages end early.
    void placeholdersAreFilledInPlace()
    {
        RangeListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        const QList<Range> chapter2 = m_ranges->ofChapter(2);
        // The second argument is the expected length. It is 4 although chapter 2 has three ranges,
        // so that the last step can show a count that was too high.
        model.setRanges({}, 4);
        QCOMPARE(model.count(), 4);
        QCOMPARE(model.data(model.index(0), RangeListModel::LoadedRole).toBool(), false);
        // A place that isn't read yet answers with id 0; LoadedRole is what tells it apart from a
        // card.
        QCOMPARE(model.data(model.index(0), RangeListModel::RangeIdRole).toLongLong(), 0);
        model.setRanges(chapter2.mid(0, 2), 4);
        QCOMPARE(model.count(), 4);
        QCOMPARE(inserted.count(), 1); // only the placeholders' own insertion
        // One signal covers both filled rows, 0 to 1. The rows stay where they are, and a view can
        // keep its scroll position.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.last().at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.last().at(1).toModelIndex().row(), 1);
        QCOMPARE(model.data(model.index(1), RangeListModel::LoadedRole).toBool(), true);
        QCOMPARE(model.data(model.index(1), RangeListModel::RangeIdRole).toLongLong(), 3);
        QCOMPARE(model.data(model.index(2), RangeListModel::LoadedRole).toBool(), false);
        // Two things happen in one call: row 2 gets its range, and row 3, which will never have
        // one, is taken out.
        model.setRanges(chapter2, 3); // the list ended one short of the count
        QCOMPARE(model.count(), 3);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.last().at(1).toInt(), 3);
        QCOMPARE(model.loadedCount(), 3);
        QCOMPARE(reset.count(), 0);
    }

    // RangeProvider

    // A failed read of the range or of its neighbours stops with a failure; retry reads again what
    // is missing, and a range already read stays on screen meanwhile.
    void rangeReadFailuresUntilRetried_data()
    {
        // The last column lists what retry() may read. The neighbours are found through the
        // range's chapter, so if the range itself failed, both reads are still to do.
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("rangeRead");
        QTest::addColumn<QStringList>("retried");
        QTest::newRow("range") << "single" << false << QStringList{"single 3", "chapterRanges 2"};
        QTest::newRow("neighbours") << "chapterRanges" << true << QStringList{"chapterRanges 2"};
    }

    void rangeReadFailuresUntilRetried()
    {
        QFETCH(QString, read);
        QFETCH(bool, rangeRead);
        QFETCH(QStringList, retried);
        m_ranges->failing << read;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: the database is gone"));
        RangeWatch watch;
        watch.setRangeId(3);
        watch.setContainer(m_container.get());
        QTRY_VERIFY(watch.failed());
        QVERIFY(!watch.loading());
        QCOMPARE(watch.hasRange(), rangeRead);
        QVERIFY(!watch.showsArrows());
        // Empties the log of the first attempt, so that the comparison below sees just what the
        // retry read.
        m_ranges->calls.clear();
        m_ranges->failing.clear();
        QSignalSpy loadingChanges(&watch, &RangeWatch::loadingChanged);
        watch.retry();
        QTRY_VERIFY(watch.showsArrows());
        QVERIFY(!watch.failed());
        QCOMPARE(watch.range().id, 3);
        QCOMPARE(m_ranges->calls, retried);
        // If the range was there already, it stays on screen and loading never changes. If it
        // wasn't, loading goes to true and back to false, which makes 2 changes.
        QCOMPARE(loadingChanges.count(), rangeRead ? 0 : 2);
    }

    void neighbours_data()
    {
        QTest::addColumn<qint64>("rangeId");
        QTest::addColumn<bool>("hasPrev");
        QTest::addColumn<bool>("hasNext");
        QTest::addColumn<qint64>("prevId");
        QTest::addColumn<qint64>("nextId");
        // An id of 0 stands for no neighbour and is never compared; the has flags decide whether
        // the test asks for an id at all.
        QTest::newRow("first of three") << qint64(2) << false << true << qint64(0) << qint64(3);
        QTest::newRow("middle") << qint64(3) << true << true << qint64(2) << qint64(4);
        QTest::newRow("last of three") << qint64(4) << true << false << qint64(3) << qint64(0);
        // Chapter 2 follows, yet chapter 1's only range has no next range.
        QTest::newRow("only range") << qint64(1) << false << false << qint64(0) << qint64(0);
    }

    void neighbours()
    {
        QFETCH(qint64, rangeId);
        QFETCH(bool, hasPrev);
        QFETCH(bool, hasNext);
        QFETCH(qint64, prevId);
        QFETCH(qint64, nextId);
        auto holder = watchRange(rangeId);
        // Waits for both reads to be asked for, the range and then its chapter's ranges. The turn
        // of the event loop after it lets the second answer in.
        QTRY_COMPARE(m_ranges->calls.size(), 2);
        QCoreApplication::processEvents();
        // Guards the checks below: before the neighbours arrive both flags are false anyway, and
        // the "only range" row would pass without showing anything.
        QVERIFY(!holder->state().chapterRanges.isEmpty());
        QCOMPARE(holder->hasPrevRange(), hasPrev);
        QCOMPARE(holder->hasNextRange(), hasNext);
        if (hasPrev)
            QCOMPARE(holder->getPrevRangeId(), prevId);
        if (hasNext)
            QCOMPARE(holder->getNextRangeId(), nextId);
    }

    void stateBetweenTheTwoReads()
    {
        m_ranges->gate.closed = true;
        // The range and its neighbours come from two reads in a row, and the gate makes the state
        // between them visible.
        auto holder = watchRange(3);
        QVERIFY(holder->state().loading);
        QVERIFY(!holder->hasPrevRange() && !holder->hasNextRange()); // nothing known yet
        m_ranges->gate.releaseWaiting();                             // the range, while the chapter's ranges wait
        QTRY_VERIFY(!holder->state().loading);
        QCOMPARE(holder->state().range->id(), 3);
        QVERIFY(holder->state().range->hasTranslation());
        QVERIFY(holder->state().chapterRanges.isEmpty());
        // The 2 in the second entry is the chapter taken from the range just read; the holder was
        // given nothing but the id 3.
        QCOMPARE(m_ranges->calls, (QStringList{"single 3", "chapterRanges 2"}));
        QVERIFY(!holder->hasPrevRange() && !holder->hasNextRange());

        RangeWatch watch;
        watch.setRangeId(3);
        watch.setContainer(m_container.get());
        // The watch finds the holder that already exists for id 3, with its range read, so it has
        // no loading phase of its own.
        QVERIFY(!watch.loading());
        QVERIFY(!watch.showsArrows());
        // The range is enough for this; the chapter number can be set while the neighbours are
        // still being read.
        watch.syncChapterNumber();
        QCOMPARE(m_container->read(chapterNumberProvider).value(), 2);

        m_ranges->gate.open();
        QTRY_COMPARE(holder->state().chapterRanges.size(), 3);
        QVERIFY(watch.showsArrows());
        QCOMPARE(watch.prevRangeId(), 2);
        QCOMPARE(watch.nextRangeId(), 4);
    }

    void rangeWatchFollowsItsRangeAndLetsTheOldHolderGo()
    {
        RangeWatch watch;
        watch.setRangeId(2);
        watch.setContainer(m_container.get());
        QTRY_VERIFY(watch.showsArrows());
        QCOMPARE(watch.chapterTitle(), s("2- SURATUL BAƘARA"));
        QCOMPARE(watch.range().id, 2);
        QSignalSpy loadingChanges(&watch, &RangeWatch::loadingChanged);
        // Without the closed gate, the new range might be there before the loading state could be
        // looked at.
        m_ranges->gate.closed = true;
        watch.setRangeId(watch.nextRangeId());
        // The old holder is let go in the same call that starts watching the new one, so holders
        // don't pile up while someone pages through a chapter.
        QVERIFY(!m_container->hasMember(rangeProvider, qint64(2)));
        QVERIFY(watch.loading());
        QCOMPARE(loadingChanges.count(), 1);
        // The chapter comes from the range, which isn't known yet. The number therefore keeps its
        // starting value of 1, although range 2 was shown before.
        watch.syncChapterNumber(); // nothing while loading
        QCOMPARE(m_container->read(chapterNumberProvider).value(), 1);
        m_ranges->gate.open();
        QTRY_VERIFY(!watch.loading());
        QCOMPARE(loadingChanges.count(), 2);
        QCOMPARE(watch.range().id, 3);
    }

    // Range card

    void cardSections_data()
    {
        QTest::addColumn<Text>("text");
        QTest::addColumn<QStringList>("titles");
        // The order is not that of the fields. As the next two rows show, 【注释】 belongs to the
        // explanation and the untitled section to the meaning, so a card goes translation,
        // explanation, meaning.
        QTest::newRow("all three, in order") << Text{.translation = s("t"), .meaning = s("m"), .explanation = s("e")}
                                             << QStringList{s("【译文】"), s("【注释】"), QString()};
        QTest::newRow("explanation only") << Text{.explanation = s("e")} << QStringList{s("【注释】")};
        QTest::newRow("meaning only, untitled") << Text{.meaning = s("m")} << QStringList{QString()};
        QTest::newRow("none") << Text{} << QStringList{};
        // The field is set, though to a null string, and that is enough for a section. What counts
        // is whether there is a value, not whether it has characters.
        QTest::newRow("empty text is still a text") << Text{.translation = QString()} << QStringList{s("【译文】")};
    }

    void cardSections()
    {
        QFETCH(Text, text);
        QFETCH(QStringList, titles);
        const auto sections = RangeCard::sectionsOf(fakeRange(9, 2, 1, 3, text));
        QStringList got;
        for (const auto &section : sections)
            got << section.title;
        QCOMPARE(got, titles);
        // The finished card has to carry the same number of sections as sectionsOf() gives.
        const QList<RangeSection> mapped = RangeCard::of(fakeRange(9, 2, 1, 3, text)).sections;
        QCOMPARE(mapped.size(), titles.size());
    }

    void sectionHtml_data()
    {
        // In the stored text a line break is written out as a backslash and a letter, hence the
        // doubled backslashes here. A real line break is a different thing and passes through
        // untouched.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("inner");
        QTest::newRow("escaped CR LF") << s("A\\r\\nB") << s("A<br />B");
        QTest::newRow("escaped CR") << s("A\\rB") << s("A<br />B");
        QTest::newRow("escaped LF") << s("A\\nB") << s("A<br />B");
        // The pair is taken as one break before the single escapes are looked at: \r\n\n gives two
        // breaks, not three.
        QTest::newRow("CR LF counts once") << s("A\\r\\n\\nB") << s("A<br /><br />B");
        // Backslashes that belong to no line break are dropped. That has to come after the escapes
        // are replaced, or \n would leave a plain n in the text.
        QTest::newRow("stray backslash") << s("a\\b\\\\c") << s("abc");
        QTest::newRow("real line break stays") << s("A\r\nB") << s("A\r\nB");
        QTest::newRow("markup stays") << s("<p>x</p>") << s("<p>x</p>");
    }

    void sectionHtml()
    {
        QFETCH(QString, stored);
        QFETCH(QString, inner);
        QCOMPARE(RangeCard::sectionHtml(stored), s("<div style='text-align:justify'>") + inner + s("</div>"));
    }

    // A long text is cut into blocks only between paragraphs or lines at the top level; put back
    // together, the blocks are the text. A paragraph after a cut keeps the paragraph spacing above it.
    void sectionBlocks_data()
    {
        // 307 characters with its tags. The other repeated pieces come to 306 once the break is
        // written as a tag, and 316 for a list item. All are under 320, the slack that
        // sectionBlocks() allows a block past its length.
        const QString paragraph = s("<p>") + QString(300, QChar(0x6BB5)) + s("</p>");
        const QString line = QString(300, QChar(0x884C)) + s("\\r\\n");
        QString inList = s("<ul>");
        // Far longer than one block and full of paragraph ends, but all of them lie inside the
        // list. A cut there would leave the list's tag open in one block and closed in another.
        for (int i = 0; i < 40; ++i)
            inList += s("<li><p>") + QString(300, QChar(0x5217)) + s("</p></li>");
        inList += s("</ul>");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<qreal>("gap");
        QTest::newRow("short: one block") << paragraph.repeated(5) << false << 0.0;
        // The gap of 12 makes up for the space that two paragraphs have between them within one
        // document. Lines have no such space, so their gap is 0.
        QTest::newRow("paragraphs") << paragraph.repeated(40) << true << 12.0;
        QTest::newRow("escaped line breaks") << line.repeated(40) << true << 0.0;
        QTest::newRow("one list: no cut inside it") << inList << false << 0.0;
        // A long text without a tag or break stays whole rather than being cut in the middle of a
        // sentence.
        QTest::newRow("no place to cut") << QString(9000, QChar(0x5B57)) << false << 0.0;
    }

    void sectionBlocks()
    {
        QFETCH(QString, stored);
        QFETCH(bool, cut);
        QFETCH(qreal, gap);
        const QList<RangeCard::Block> got = RangeCard::sectionBlocks(stored);
        if (!cut)
            QCOMPARE(got.size(), 1);
        else
            QVERIFY(got.size() > 2);
        const QString open = s("<div style='text-align:justify'>");
        const QString close = s("</div>");
        QString joined;
        for (const RangeCard::Block &block : got) {
            QVERIFY(block.html.startsWith(open) && block.html.endsWith(close));
            // Takes the wrapper off by length, so that the pieces can be joined and wrapped once,
            // as sectionHtml() does it.
            const QString inner = block.html.mid(open.size(), block.html.size() - open.size() - close.size());
            // Each block but the last ends at the first place to cut past the length.
            if (&block != &got.last())
                QVERIFY(inner.size() >= RangeCard::kBlockChars && inner.size() < RangeCard::kBlockChars + 320);
            // A cut at a line break leaves the break out: the next block starts a line.
            if (&block != &got.first() && gap == 0)
                joined += s("<br />");
            joined += inner;
            // There is nothing above the first block to keep a distance from, so its gap is 0
            // whatever the kind of cut.
            QCOMPARE(block.gap, &block == &got.first() ? 0.0 : gap);
        }
        // The main check: whatever the cuts, no character is lost, doubled or moved compared with
        // the uncut text.
        QCOMPARE(open + joined + close, RangeCard::sectionHtml(stored));
    }

    // What Qt's HTML renderer makes of it: one block, broken where the escapes were. Qt's CSS knows no
    // "justify", so the block keeps no alignment of its own and the text item's justification holds.
    void sectionHtmlRendersAsOneBlockWithBreaks()
    {
        QTextDocument document;
        document.setHtml(RangeCard::sectionHtml(s("A\\r\\nB")));
        QCOMPARE(document.blockCount(), 1);
        // A br tag becomes a line separator inside the block. A new paragraph instead would raise
        // the block count and bring paragraph spacing with it.
        QCOMPARE(document.firstBlock().text(), QStringLiteral("A") + QChar(QChar::LineSeparator) + QStringLiteral("B"));
        QVERIFY(!document.firstBlock().blockFormat().hasProperty(QTextFormat::BlockAlignment));
    }

    void subjectText_data()
    {
        QTest::addColumn<std::optional<QString>>("subject");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tag removed after upper case") << std::optional(s("<b>bold</b> word")) << s("BOLD WORD");
        QTest::newRow("Chinese unchanged") << std::optional(s("第2章「黄牛」第8至20节")) << s("第2章「黄牛」第8至20节");
        // Upper case has to follow Unicode: the hooked letters have capitals of their own outside
        // ASCII.
        QTest::newRow("hooked letters") << std::optional(s("ƙa ɗa")) << s("ƘA ƊA");
        // The fallback is built from the range itself as chapter:from-to, here chapter 2, verses 8
        // to 20.
        QTest::newRow("no subject: the verse span") << std::optional<QString>() << s("2:8-20");
        // Nothing is left once the tag is removed. The text is therefore tested for being empty
        // after the markup is gone, not before.
        QTest::newRow("only markup: the verse span") << std::optional(s("<br/>")) << s("2:8-20");
    }

    void subjectText()
    {
        QFETCH(std::optional<QString>, subject);
        QFETCH(QString, shown);
        QCOMPARE(RangeCard::subjectText(fakeRange(3, 2, 8, 20, Text{.subject = subject})), shown);
    }

    void shareText_data()
    {
        // Both spellings of the site must give the same link: a missing scheme is added, and a
        // slash at the end isn't doubled.
        QTest::addColumn<QString>("site");
        QTest::newRow("host") << s("mirvale.app");
        QTest::newRow("address") << s("https://mirvale.app/");
    }

    void shareText()
    {
        QFETCH(QString, site);
        // The text and the link are separated by a CR LF, and the link ends in the range's id.
        QCOMPARE(RangeCard::shareText(s("欢迎"), site, 42), s("欢迎\r\nhttps://mirvale.app/app/range/42"));
    }

    // Chapter titles and go-to-verse

    void chapterTitles_data()
    {
        // The button text is the number, a hyphen, a space and the name in capitals. The rows pick
        // names with hooked letters and a typographic apostrophe, which a careless case change or
        // encoding would spoil.
        QTest::addColumn<int>("chapter");
        QTest::addColumn<QString>("title");
        QTest::newRow("1") << 1 << s("1- SURATUL FATIHA");
        QTest::newRow("2") << 2 << s("2- SURATUL BAƘARA");
        QTest::newRow("4 keeps its apostrophe") << 4 << s("4- SURATUN NISA’I");
        QTest::newRow("20") << 20 << s("20- SURATU ƊA HA");
        QTest::newRow("52") << 52 << s("52- SURATUƊ ƊUR");
        QTest::newRow("114") << 114 << s("114- SURATUN NAS");
    }

    void chapterTitles()
    {
        QFETCH(int, chapter);
        QFETCH(QString, title);
        QCOMPARE(ChapterTitles::buttonText(chapter), title);
    }

    void verseNumber_data()
    {
        // The result is the first run of digits, in whatever script. No number at all is an empty
        // optional, which is not the same as the number 0.
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("verse");
        QTest::newRow("Arabic-Indic three") << s("٣") << std::optional<qint64>(3);
        QTest::newRow("Arabic-Indic twelve") << s(" ١٢ ") << std::optional<qint64>(12);
        QTest::newRow("full-width 255") << s("２５５") << std::optional<qint64>(255);
        QTest::newRow("full-width among Chinese") << s("第２５５节") << std::optional<qint64>(255);
        // The digits are read by value, so a run may mix scripts: 2 and 5 give 25, not 2.
        QTest::newRow("full-width and ASCII in one run") << s("２5") << std::optional<qint64>(25);
        QTest::newRow("full-width first number wins") << s("７－９") << std::optional<qint64>(7);
        QTest::newRow("first number wins") << s("5-9") << std::optional<qint64>(5);
        QTest::newRow("inside letters") << s("a12b7") << std::optional<qint64>(12);
        QTest::newRow("no digit") << s("abc") << std::optional<qint64>();
        QTest::newRow("empty") << QString() << std::optional<qint64>();
        // Zero is passed on as a number. Whether the chapter has such a verse is settled later, by
        // the lookup.
        QTest::newRow("zero") << s("0") << std::optional<qint64>(0);
        // Twenty digits don't fit into a qint64. The answer is no number, not a value that has
        // wrapped round.
        QTest::newRow("too long for 64 bits") << s("99999999999999999999") << std::optional<qint64>();
        // Reading stops after the first run, so an overflow further on does no harm.
        QTest::newRow("a long number after the first") << s("4 99999999999999999999") << std::optional<qint64>(4);
    }

    void verseNumber()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, verse);
        QCOMPARE(GoToVerse::verseNumberIn(text), verse);
    }

    void goToVerseHint()
    {
        // The hint's words come from the localization, which has to be loaded before the hint is
        // asked for.
        await(m_container->read(localizationProvider).initialize());
        GoToVerse input;
        input.setContainer(m_container.get());
        input.setVersesCount(7);
        QCOMPARE(input.hint(), s("跳转到经文 (1-7)"));
        QCOMPARE(GoToVerse::hintFor(s("x"), 286), s("x (1-286)"));
    }

    void goToVerseThatTheChapterLacksOpensNothing_data()
    {
        // The lookups are logged as verse, chapter, number. Without a digit the repository isn't
        // asked at all, while 21 and 0 are asked for and not found: chapter 2 ends at verse 20 in
        // the fixture.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lookups");
        QTest::newRow("no digit") << s("abc") << QStringList{};
        QTest::newRow("past the last verse") << s("21") << QStringList{s("verse 2 21")};
        QTest::newRow("zero") << s("٠") << QStringList{s("verse 2 0")};
    }

    void goToVerseThatTheChapterLacksOpensNothing()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lookups);
        GoToVerse input;
        input.setContainer(m_container.get());
        input.setChapterNumber(2);
        // An empty result means there is no range to open. The three causes look the same to the
        // caller; just the log tells them apart.
        QCOMPARE(await(input.run(text)), std::optional<qint64>());
        QCOMPARE(m_ranges->calls, lookups);
    }
};

// Supplies main() with an application object, which the posted events and the text document need.
// As the class is declared in a .cpp file, its moc output has to be included below, after the
// class.
QTEST_MAIN(ReadingTest)
#include "reading_test.moc"
