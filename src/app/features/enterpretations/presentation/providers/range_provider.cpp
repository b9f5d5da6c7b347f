/*
 * Loads a range and then the ranges of its chapter, and answers from them which range comes before
 * and after. The constructor starts load(), which sets the flags and runs readRanges() through
 * attempt(); each finished read is put into the state at once. The neighbour getters compute their
 * answer from that state on every call and store nothing themselves. After each wait the guard is
 * checked before the holder is touched, since it may have been discarded meanwhile.
 */
#include "features/enterpretations/presentation/providers/range_provider.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/attempt.h"
#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "features/enterpretations/domain/repositories/range_repository.h"

namespace mirvale {

const FamilyProvider<RangeProvider, qint64> rangeProvider{
    "rangeProvider", [](Container &c, const qint64 &rangeId) { return std::make_unique<RangeProvider>(c, rangeId); }};

namespace {
QString loadWhat() { return QStringLiteral("Reading a range and its chapter's ranges"); }
} // namespace

RangeProvider::RangeProvider(Container &container, qint64 rangeId)
    : m_container(container)
    , m_rangeId(rangeId)
{
    fireAndForget(load(), loadWhat());
}

QCoro::Task<> RangeProvider::readRanges(bool readRange)
{
    auto self = guard();
    if (readRange) {
        Range range = co_await m_container.read(rangeRepositoryProvider).getSingle(m_rangeId);
        if (!self)
            co_return;
        // The screen can show the range from here on; the arrows wait for the second read.
        setState(state().copyWith({.loading = false, .range = std::move(range)}));
    }
    // The range is set on both paths: it was read just above, or load() passed false because the
    // state already had one.
    const qint64 chapterNumber = state().range->chapterNumber();
    QList<Range> chapterRanges = co_await m_container.read(rangeRepositoryProvider).getChapterRanges(chapterNumber);
    if (!self)
        co_return;
    setState(state().copyWith({.chapterRanges = std::move(chapterRanges)}));
}

QCoro::Task<> RangeProvider::load()
{
    auto self = guard();
    // A range already read stays on screen while its neighbours are read again.
    const bool readRange = !state().range;
    setState(state().copyWith({.failed = false, .loading = readRange}));
    const bool read = co_await attempt(readRanges(readRange), loadWhat(), lcReading);
    if (!self || read)
        co_return;
    setState(state().copyWith({.failed = true, .loading = false}));
}

qsizetype RangeProvider::indexOf(const QList<Range> &ranges, qint64 rangeId)
{
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        if (ranges[i].id() == rangeId)
            return i;
    }
    return -1;
}

qsizetype RangeProvider::position() const
{
    const RangeState &s = state();
    return s.range ? indexOf(s.chapterRanges, s.range->id()) : -1;
}

bool RangeProvider::hasPrevRange() const { return position() > 0; }

bool RangeProvider::hasNextRange() const
{
    // The check for -1 matters: without it i + 1 would be 0 and an unknown range would seem to
    // have a next one. In a chapter of three ranges, position 2 gives 3 < 3, so the last has none.
    const qsizetype i = position();
    return i >= 0 && i + 1 < state().chapterRanges.size();
}

qint64 RangeProvider::getPrevRangeId() const { return hasPrevRange() ? state().chapterRanges[position() - 1].id() : 0; }

qint64 RangeProvider::getNextRangeId() const { return hasNextRange() ? state().chapterRanges[position() + 1].id() : 0; }

} // namespace mirvale
