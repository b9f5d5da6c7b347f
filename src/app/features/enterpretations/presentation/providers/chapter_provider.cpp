#include "features/enterpretations/presentation/providers/chapter_provider.h"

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

// The state after a page came back: a new list, never the old one modified.
ChapterState withPage(const ChapterState &current, const QList<Range> &page)
{
    QList<Range> ranges = current.ranges;
    ranges.append(page);
    return current.copyWith({.isEnd = page.isEmpty(),
                             .offset = current.offset + 1,
                             .ranges = std::move(ranges),
                             .rangesLoading = false});
}
} // namespace

ChapterProvider::ChapterProvider(Container &container, qint64 chapterNumber)
    : m_container(container)
    , m_chapterNumber(chapterNumber)
{
    fireAndForget(load(), loadWhat());
}

QCoro::Task<> ChapterProvider::load()
{
    auto self = guard();
    setState(state().copyWith({.loading = true}));
    Chapter chapter = co_await m_container.read(chapterRepositoryProvider).getSingle(m_chapterNumber);
    if (!self)
        co_return;
    // One read after the other, never both at once.
    ChapterIntroduction introduction = co_await m_container.read(chapterRepositoryProvider).getIntroduction(m_chapterNumber);
    if (!self)
        co_return;
    setState(state().copyWith(
        {.chapter = std::move(chapter), .chapterIntroduction = std::move(introduction), .loading = false}));
}

QCoro::Task<> ChapterProvider::loadNextRange()
{
    if (state().rangesLoading)
        co_return;
    auto self = guard();
    setState(state().copyWith({.rangesLoading = true}));
    const qint64 offset = state().offset;
    QList<Range> page
        = co_await m_container.read(rangeRepositoryProvider).get(m_chapterNumber, ChapterState::kPageSize, offset);
    if (!self)
        co_return;
    setState(withPage(state(), page));
}

} // namespace mirvale
