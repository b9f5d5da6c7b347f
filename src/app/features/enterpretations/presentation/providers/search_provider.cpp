/*
 * Collects the search results for one query page by page. The constructor requests the first page,
 * and each later loadMore() runs load() again, which reads through readPage() and appends the
 * result to the state. The rangesLoading flag lets only one request run at a time, and the offset
 * moves on only after a success, so a retry asks for the same page.
 */
#include "features/enterpretations/presentation/providers/search_provider.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/attempt.h"
#include "core/container/fire_and_forget.h"
#include "features/enterpretations/domain/repositories/range_repository.h"

namespace mirvale {

const FamilyProvider<SearchProvider, QString> searchProvider{
    "searchProvider", [](Container &c, const QString &query) { return std::make_unique<SearchProvider>(c, query); }};

namespace {

QString loadWhat() { return QStringLiteral("Searching the commentary"); }

QList<Range> appended(const QList<Range> &ranges, const QList<Range> &page)
{
    QList<Range> all = ranges;
    all.append(page);
    return all;
}

} // namespace

SearchProvider::SearchProvider(Container &container, QString query)
    : m_container(container)
    , m_query(std::move(query))
{
    loadMore();
}

void SearchProvider::loadMore() { fireAndForget(load(), loadWhat()); }

QCoro::Task<QList<Range>> SearchProvider::readPage()
{
    auto self = guard();
    RangeRepository &repository = m_container.read(rangeRepositoryProvider);
    const QString query = m_query;
    // The count and the first page are read one after the other, never at the same time.
    if (state().offset == 0) {
        const qint64 count = co_await repository.searchResultCount(query);
        if (!self)
            co_return {};
        setState(state().copyWith({.count = count}));
    }
    co_return co_await repository.search(state().limit, state().offset, query);
}

QCoro::Task<> SearchProvider::load()
{
    if (state().rangesLoading)
        co_return;
    auto self = guard();
    setState(state().copyWith({.failed = false, .rangesLoading = true}));
    std::optional<QList<Range>> page = co_await attempt(readPage(), loadWhat(), lcSearch);
    if (!self)
        co_return;
    // No value means that the read failed; an empty list is a success and marks the end.
    if (!page) {
        setState(state().copyWith({.failed = true, .rangesLoading = false}));
        co_return;
    }
    // Read afresh after the wait, because readPage() may have set the count. The offset counts
    // pages, not ranges: it goes from 0 to 1 however many ranges arrived.
    const SearchState &current = state();
    setState(current.copyWith({.isEnd = page->isEmpty(),
                               .offset = current.offset + 1,
                               .ranges = appended(current.ranges, *page),
                               .rangesLoading = false}));
}

} // namespace mirvale
