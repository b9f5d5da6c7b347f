#include "features/enterpretations/presentation/providers/chapter_provider.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "features/enterpretations/domain/repositories/chapter_repository.h"
#include "features/enterpretations/domain/repositories/range_repository.h"

#include <QDebug>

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

QCoro::Task<> ChapterProvider::load()
{
    auto self = guard();
    setState(state().copyWith({.loading = true}));
    std::optional<Chapter> chapter;
    std::optional<ChapterIntroduction> introduction;
    qint64 total = -1;
    QString failure;
    try {
        // One read after the other, never two at once.
        chapter = co_await m_container.read(chapterRepositoryProvider).getSingle(m_chapterNumber);
        if (!self)
            co_return;
        introduction = co_await m_container.read(chapterRepositoryProvider).getIntroduction(m_chapterNumber);
        if (!self)
            co_return;
        // Counted up front so the list can hold a place for every range before it is read.
        total = co_await m_container.read(rangeRepositoryProvider).getCount(m_chapterNumber);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (!failure.isNull()) {
        qCWarning(lcReading).noquote() << loadWhat() + QStringLiteral(" failed: ") + failure;
        setState(state().copyWith({.loading = false}));
        co_return;
    }
    setState(state().copyWith({.chapter = std::move(chapter),
                               .chapterIntroduction = std::move(introduction),
                               .loading = false,
                               .total = total}));
}

QCoro::Task<> ChapterProvider::loadNextRange()
{
    if (state().rangesLoading)
        co_return;
    auto self = guard();
    setState(state().copyWith({.failed = false, .rangesLoading = true}));
    const qint64 offset = state().offset;
    QList<Range> page;
    QString failure;
    try {
        page = co_await m_container.read(rangeRepositoryProvider).get(m_chapterNumber, ChapterState::kPageSize, offset);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (!failure.isNull()) {
        qCWarning(lcReading).noquote() << pageWhat() + QStringLiteral(" failed: ") + failure;
        setState(state().copyWith({.failed = true, .rangesLoading = false}));
        co_return;
    }
    setState(withPage(state(), page));
}

} // namespace mirvale
