/*
 * Loads a chapter in two independent strands that write to one shared state. Creating the holder
 * starts the first, which collects chapter, introduction and range count in a local bundle and
 * publishes them in a single state change. The second runs once per call to loadNextRange() and
 * adds one page to the list. Both suspend while the repositories answer, so each checks its guard
 * before touching the holder again.
 */
#include "features/enterpretations/presentation/providers/chapter_provider.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/attempt.h"
#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "features/enterpretations/domain/repositories/chapter_repository.h"
#include "features/enterpretations/domain/repositories/range_repository.h"

namespace mirvale {

const FamilyProvider<ChapterProvider, qint64> chapterProvider{
    "chapterProvider",
    [](Container &c, const qint64 &chapterNumber) { return std::make_unique<ChapterProvider>(c, chapterNumber); }};

namespace {
QString loadWhat() { return QStringLiteral("Reading a chapter and its introduction"); }
QString pageWhat() { return QStringLiteral("Reading a page of a chapter's ranges"); }

// The state after a page came back: a new list, never the old one modified.
ChapterState withPage(const ChapterState &current, const QList<Range> &page)
{
    QList<Range> ranges = current.ranges;
    ranges.append(page);
    // The offset counts pages, not ranges: a page of several ranges moves it from 2 to 3. Only an
    // empty page sets isEnd; a short one does not.
    return current.copyWith(
        {.isEnd = page.isEmpty(), .offset = current.offset + 1, .ranges = std::move(ranges), .rangesLoading = false});
}
} // namespace

ChapterProvider::ChapterProvider(Container &container, qint64 chapterNumber)
    : m_container(container)
    , m_chapterNumber(chapterNumber)
{
    fireAndForget(load(), loadWhat());
}

QCoro::Task<ChapterProvider::ChapterParts> ChapterProvider::readChapter()
{
    auto self = guard();
    ChapterParts parts;
    // One read after the other, never two at once.
    parts.chapter = co_await m_container.read(chapterRepositoryProvider).getSingle(m_chapterNumber);
    // The holder may be gone after the wait, and m_container with it. The half-filled parts do no
    // harm, since load() checks its own guard before using them.
    if (!self)
        co_return parts;
    parts.introduction = co_await m_container.read(chapterRepositoryProvider).getIntroduction(m_chapterNumber);
    if (!self)
        co_return parts;
    // Counted up front so the list can hold a place for every range before it is read.
    parts.total = co_await m_container.read(rangeRepositoryProvider).getCount(m_chapterNumber);
    co_return parts;
}

QCoro::Task<> ChapterProvider::load()
{
    auto self = guard();
    setState(state().copyWith({.loading = true}));
    std::optional<ChapterParts> parts = co_await attempt(readChapter(), loadWhat(), lcReading);
    if (!self)
        co_return;
    // One failed read discards all three results, so a chapter is not shown without its count.
    if (!parts) {
        setState(state().copyWith({.loading = false}));
        co_return;
    }
    setState(state().copyWith({.chapter = std::move(parts->chapter),
                               .chapterIntroduction = std::move(parts->introduction),
                               .loading = false,
                               .total = parts->total}));
}

QCoro::Task<> ChapterProvider::loadNextRange()
{
    if (state().rangesLoading)
        co_return;
    auto self = guard();
    // Set before the first suspension, so a second call made during the wait returns at the check
    // above.
    setState(state().copyWith({.failed = false, .rangesLoading = true}));
    const qint64 offset = state().offset;
    std::optional<QList<Range>> page = co_await attempt(
        m_container.read(rangeRepositoryProvider).get(m_chapterNumber, ChapterState::kPageSize, offset), pageWhat(),
        lcReading);
    if (!self)
        co_return;
    if (!page) {
        // The offset stays as it was, so the next call asks for the same page.
        setState(state().copyWith({.failed = true, .rangesLoading = false}));
        co_return;
    }
    // The state is read afresh here, which keeps whatever load() published during the wait.
    setState(withPage(state(), *page));
}

} // namespace mirvale
