#include "navigation_fakes.h"

#include "core/container/container.h"
#include "features/enterpretations/presentation/providers/search_provider.h"
#include "support/coro_test.h"

#include <QSignalSpy>
#include <QtTest>

using namespace mirvale;

namespace {

struct Setup
{
    std::shared_ptr<FakeSearchRangeRepository> repository = std::make_shared<FakeSearchRangeRepository>();
    std::unique_ptr<Container> container;

    Setup()
    {
        auto repo = repository;
        container = std::make_unique<Container>(
            std::vector<Override>{override(rangeRepositoryProvider, [repo](Container &) { return repo; })});
    }
};

// Lets the holder's fire-and-forget steps run.
void settle() { QCoreApplication::processEvents(); }

} // namespace

class NavigationSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void copyWithKeepsWhatIsNotGiven()
    {
        SearchState state;
        QCOMPARE(state.limit, 1);
        QCOMPARE(state.count, 0);
        QVERIFY(!state.rangesLoading && !state.isEnd && state.ranges.isEmpty() && state.offset == 0);
        const SearchState next = state.copyWith({.count = 3, .offset = 2});
        QCOMPARE(next.count, 3);
        QCOMPARE(next.offset, 2);
        QCOMPARE(next.limit, 1);
        QVERIFY(next != state);
        QVERIFY(state.copyWith({}) == state);
        const SearchState withRange = state.copyWith({.ranges = QList<Range>{FakeSearchRangeRepository::range(7)}});
        QVERIFY(withRange != state);
        QCOMPARE(withRange.ranges.first().id(), 7);
    }

    // The first page asks for the count, then for the page; the empty page ends the search.
    void noMatch()
    {
        Setup s;
        auto holder = s.container->watch(searchProvider, QStringLiteral("无此文"));
        settle();
        QCOMPARE(s.repository->calls, (QStringList{"count 无此文", "search 无此文 1 0"}));
        const SearchState &state = holder->state();
        QCOMPARE(state.count, 0);
        QVERIFY(state.isEnd);
        QVERIFY(!state.rangesLoading);
        QCOMPARE(state.offset, 1);
        QVERIFY(state.ranges.isEmpty());
    }

    // Three matches: the count comes with the first request, one range per request, the end after
    // the fourth.
    void threeMatches()
    {
        Setup s;
        s.repository->matches = {FakeSearchRangeRepository::range(4), FakeSearchRangeRepository::range(9),
                                 FakeSearchRangeRepository::range(12)};
        auto holder = s.container->watch(searchProvider, QStringLiteral("光明"));
        settle();
        QCOMPARE(holder->state().count, 3);
        QCOMPARE(holder->state().ranges.size(), 1);
        QVERIFY(!holder->state().isEnd);
        await(holder->load());
        await(holder->load());
        QCOMPARE(holder->state().ranges.size(), 3);
        QVERIFY(!holder->state().isEnd);
        await(holder->load());
        QVERIFY(holder->state().isEnd);
        QCOMPARE(holder->state().offset, 4);
        QList<qint64> ids;
        for (const Range &r : holder->state().ranges)
            ids << r.id();
        QCOMPARE(ids, (QList<qint64>{4, 9, 12}));
        // The count is read once, with the first page; the pages go by offset.
        QCOMPARE(
            s.repository->calls,
            (QStringList{"count 光明", "search 光明 1 0", "search 光明 1 1", "search 光明 1 2", "search 光明 1 3"}));
    }

    // One page at a time: a load while a page runs returns at once without a request.
    void loadWhileLoadingDoesNothing()
    {
        Setup s;
        s.repository->matches = {FakeSearchRangeRepository::range(1), FakeSearchRangeRepository::range(2)};
        s.repository->holdCalls = true;
        auto holder = s.container->watch(searchProvider, QStringLiteral("q"));
        settle();
        QVERIFY(holder->state().rangesLoading);
        QCOMPARE(s.repository->calls.size(), 1);
        holder->loadMore();
        await(holder->load());
        QCOMPARE(s.repository->calls, QStringList{"count q"});
        s.repository->gate.release(); // the count
        settle();
        QCOMPARE(holder->state().count, 2);
        QVERIFY(holder->state().rangesLoading);
        s.repository->gate.release(); // the page
        settle();
        QVERIFY(!holder->state().rangesLoading);
        QCOMPARE(holder->state().ranges.size(), 1);
        QCOMPARE(s.repository->calls, (QStringList{"count q", "search q 1 0"}));
    }

    void failure_data()
    {
        QTest::addColumn<bool>("countFails");
        QTest::addColumn<int>("failingOffset");
        QTest::addColumn<int>("rangesBefore");
        QTest::newRow("count fails") << true << -1 << 0;
        QTest::newRow("first page fails") << false << 0 << 0;
        QTest::newRow("second page fails") << false << 1 << 1;
    }
    // A failed read ends loading in the failed state, keeps what had arrived and asks for nothing
    // more by itself; an explicit load tries again.
    void failure()
    {
        QFETCH(bool, countFails);
        QFETCH(int, failingOffset);
        QFETCH(int, rangesBefore);
        Setup s;
        s.repository->matches = {FakeSearchRangeRepository::range(1), FakeSearchRangeRepository::range(2)};
        s.repository->failCount = countFails;
        s.repository->failSearchAtOffset = failingOffset;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Searching the commentary failed: "));
        auto holder = s.container->watch(searchProvider, QStringLiteral("q"));
        settle();
        if (rangesBefore > 0)
            await(holder->load());
        QVERIFY(holder->state().failed);
        QVERIFY(!holder->state().rangesLoading);
        QCOMPARE(holder->state().ranges.size(), rangesBefore);
        QVERIFY(!holder->state().isEnd);
        const int calls = int(s.repository->calls.size());
        settle();
        QCOMPARE(s.repository->calls.size(), calls);

        s.repository->failCount = false;
        s.repository->failSearchAtOffset = -1;
        await(holder->load());
        QVERIFY(!holder->state().failed);
        QCOMPARE(holder->state().ranges.size(), rangesBefore + 1);
        QCOMPARE(holder->state().count, 2);
    }

    // A result that arrives after the last watcher has gone is dropped, and searching the same
    // text again reads everything again.
    void discardedHolderDropsItsResult()
    {
        Setup s;
        s.repository->matches = {FakeSearchRangeRepository::range(1)};
        s.repository->holdCalls = true;
        auto holder = s.container->watch(searchProvider, QStringLiteral("q"));
        settle();
        QPointer<SearchProvider> watched = holder.get();
        QSignalSpy changes(watched.data(), &SearchProvider::stateChanged);
        holder.reset();
        QVERIFY(!s.container->hasMember(searchProvider, QStringLiteral("q")));
        s.repository->gate.release();
        settle();
        QCOMPARE(s.repository->calls, QStringList{"count q"}); // the page was never asked for
        QVERIFY(changes.isEmpty());
        QTRY_VERIFY(watched.isNull());

        s.repository->holdCalls = false;
        auto again = s.container->watch(searchProvider, QStringLiteral("q"));
        settle();
        QCOMPARE(again->state().count, 1);
        QCOMPARE(s.repository->calls.count(QStringLiteral("count q")), 2);
    }

    // Two screens with the same text share one holder; other texts get their own.
    void oneHolderPerQueryText()
    {
        Setup s;
        auto a = s.container->watch(searchProvider, QStringLiteral("q"));
        auto b = s.container->watch(searchProvider, QStringLiteral("q"));
        auto c = s.container->watch(searchProvider, QStringLiteral("q "));
        QCOMPARE(a.get(), b.get());
        QVERIFY(a.get() != c.get());
        QCOMPARE(c->query(), QStringLiteral("q "));
        a.reset();
        QVERIFY(s.container->hasMember(searchProvider, QStringLiteral("q")));
        b.reset();
        QVERIFY(!s.container->hasMember(searchProvider, QStringLiteral("q")));
    }
};

QTEST_GUILESS_MAIN(NavigationSearchTest)
#include "navigation_search_test.moc"
