/*
 * Checks how a container builds, shares, replaces and releases the objects its providers describe.
 * Plain providers are built on first read and die with the container, while members of slowFamily
 * live as long as a handle from watch is held. SlowHolder loads through a coroutine started in its
 * constructor, so a test can drop a holder while its load is still waiting. Static counters record
 * constructions, destructions and state writes, and init clears them between tests.
 */
#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/container/member_watch.h"
#include "core/container/state_holder.h"
#include "support/coro_test.h"

#include <QCoro/QCoroTimer>
#include <QSignalSpy>
#include <QtTest>

using namespace mirvale;

namespace {

struct Counter
{
    static inline int created = 0;
    static inline int destroyed = 0;
    int value = 0;
    Counter() { ++created; }
    ~Counter() { ++destroyed; }
};

const Provider<Counter> counterProvider{"counterProvider", [](Container &) {
                                            auto c = std::make_unique<Counter>();
                                            // Differs from the 42 used in
                                            // overrideReplacesTheRecipe, so a test can tell which
                                            // recipe ran.
                                            c->value = 1;
                                            return c;
                                        }};

// Borrows the Counter that the container holds; its recipe reads through the container it is
// given, so an override of counterProvider reaches it too.
struct Dependent
{
    Counter *counter;
};
const Provider<Dependent> dependentProvider{
    "dependentProvider", [](Container &c) { return std::make_unique<Dependent>(Dependent{&c.read(counterProvider)}); }};

struct NumberState
{
    int value = 0;
    bool operator==(const NumberState &) const = default;
};

// A holder whose first read completes after `delay` and then writes its state.
class SlowHolder : public StateHolder<NumberState>
{
    Q_OBJECT
public:
    static inline int writes = 0;
    SlowHolder(int arg, std::chrono::milliseconds delay) { fireAndForget(load(arg, delay), QStringLiteral("load")); }

private:
    QCoro::Task<> load(int arg, std::chrono::milliseconds delay)
    {
        // Taken before the suspension, because the holder may be discarded during the delay; on
        // resuming, this local must be checked before any member is touched.
        auto self = guard();
        co_await QCoro::sleepFor(delay);
        if (!self)
            co_return;
        // Counted after the guard check, so a load whose holder has gone leaves the count alone.
        ++writes;
        setState({arg * 10});
    }
};

const FamilyProvider<SlowHolder, int> slowFamily{
    "slowFamily",
    [](Container &, const int &arg) { return std::make_unique<SlowHolder>(arg, std::chrono::milliseconds(20)); }};

} // namespace

class ContainerTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function; without it the statics would carry counts from
    // one test into the next.
    void init()
    {
        Counter::created = Counter::destroyed = 0;
        SlowHolder::writes = 0;
    }

    void createsOnFirstReadOnly()
    {
        {
            Container c;
            QCOMPARE(Counter::created, 0);
            Counter &a = c.read(counterProvider);
            Counter &b = c.read(counterProvider);
            QCOMPARE(&a, &b);
            QCOMPARE(Counter::created, 1);
            QCOMPARE(c.read(dependentProvider).counter, &a);
        }
        QCOMPARE(Counter::destroyed, 1);
    }

    void overrideReplacesTheRecipe()
    {
        auto fake = std::make_shared<Counter>();
        fake->value = 42;
        Container c{{override(counterProvider, [fake](Container &) { return fake; })}};
        QCOMPARE(c.read(counterProvider).value, 42);
        QCOMPARE(c.read(dependentProvider).counter, fake.get());
        // An override belongs to the container it was passed to, so this one still uses the
        // original recipe.
        Container plain;
        QCOMPARE(plain.read(counterProvider).value, 1);
    }

    void familyMemberLivesWhileWatched()
    {
        Container c;
        auto first = c.watch(slowFamily, 3);
        auto second = c.watch(slowFamily, 3);
        auto other = c.watch(slowFamily, 4);
        QCOMPARE(first.get(), second.get());
        QVERIFY(first.get() != other.get());

        QPointer<SlowHolder> holder = first.get();
        first.reset();
        QVERIFY(c.hasMember(slowFamily, 3));
        second.reset();
        QVERIFY(!c.hasMember(slowFamily, 3));
        QVERIFY(holder->isDiscarded());
        QTRY_VERIFY(holder.isNull()); // deleted once control is back in the event loop

        // A new watch after the discard gets a fresh holder.
        auto again = c.watch(slowFamily, 3);
        QVERIFY(again.get() != nullptr);
        QVERIFY(again.get() != holder.data());
    }

    void resultAfterDiscardIsDropped()
    {
        Container c;
        auto kept = c.watch(slowFamily, 1);
        {
            auto dropped = c.watch(slowFamily, 2);
        } // released before its read completes
        QTRY_COMPARE(kept->state().value, 10);
        // Longer than the 20 ms delay, so the dropped load would have had time to write; only the
        // holder for 1 may count.
        QTest::qWait(50);
        QCOMPARE(SlowHolder::writes, 1);
    }

    void memberWatchFollowsTheArgument()
    {
        Container c;
        QObject receiver;
        QList<int> seen;
        MemberWatch<SlowHolder> watch;
        // Reads through watch rather than a fixed holder, so it reports whichever member is
        // current: 5 gives 50, 6 gives 60.
        auto note = [&] { seen << watch->state().value; };
        watch.watch(c, slowFamily, 5, &receiver, note);
        QTRY_COMPARE(seen, QList<int>{50});

        // Watching the same argument again keeps the member: the new handle is taken before the old goes.
        QPointer<SlowHolder> first = watch.get();
        watch.watch(c, slowFamily, 5, &receiver, note);
        QCOMPARE(watch.get(), first.data());
        QVERIFY(!first->isDiscarded());

        // Another argument lets the previous member go.
        watch.watch(c, slowFamily, 6, &receiver, note);
        QVERIFY(first->isDiscarded());
        QTRY_COMPARE(seen, (QList<int>{50, 60}));

        // A member let go reaches the receiver no more.
        QPointer<SlowHolder> last = watch.get();
        watch.reset();
        QVERIFY(!watch);
        QVERIFY(!c.hasMember(slowFamily, 6));
        QTRY_VERIFY(last.isNull());
        QCOMPARE(seen, (QList<int>{50, 60}));
    }

    void familyOverride()
    {
        Container c{{override(slowFamily, [](Container &, const int &arg) {
            return std::make_unique<SlowHolder>(arg + 100, std::chrono::milliseconds(0));
        })}};
        auto h = c.watch(slowFamily, 1);
        // The replacement recipe turns 1 into 101, and the load multiplies by ten: 1010.
        QTRY_COMPARE(h->state().value, 1010);
    }

    void fireAndForgetLogsEscapedException()
    {
        // Must be registered before the message appears; Qt Test fails the test if it never
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, "Opening the door failed: stuck");
        fireAndForget(
            []() -> QCoro::Task<> {
                co_await QCoro::sleepFor(std::chrono::milliseconds(1));
                throw std::runtime_error("stuck");
            }(),
            QStringLiteral("Opening the door"));
        // Keeps the event loop running so that the 1 ms sleep can end and the exception can
        // surface inside this test.
        QTest::qWait(30);
    }
};

QTEST_GUILESS_MAIN(ContainerTest)
#include "container_test.moc"
