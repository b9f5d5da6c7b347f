#include "features/enterpretations/presentation/providers/search_provider.h"

#include "core/container/fire_and_forget.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/presentation/components/scroll_paging.h"

#include <QDebug>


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

QCoro::Task<> SearchProvider::load()
{
    if (state().rangesLoading)
        co_return;
    auto self = guard();
    setState(state().copyWith({.failed = false, .rangesLoading = true}));
    RangeRepository &repository = m_container.read(rangeRepositoryProvider);
    const QString query = m_query;
    QList<Range> page;
    QString failure;
    try {
        // The count and the first page are read one after the other, never at the same time.
        if (state().offset == 0) {
            const qint64 count = co_await repository.searchResultCount(query);
            if (!self)
                co_return;
            setState(state().copyWith({.count = count}));
        }
        page = co_await repository.search(state().limit, state().offset, query);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    if (!failure.isNull()) {
        qWarning().noquote() << loadWhat() + QStringLiteral(" failed: ") + failure;
        setState(state().copyWith({.failed = true, .rangesLoading = false}));
        co_return;
    }
    const SearchState &current = state();
    setState(current.copyWith({.isEnd = page.isEmpty(),
                               .offset = current.offset + 1,
                               .ranges = appended(current.ranges, page),
                               .rangesLoading = false}));
}

SearchWatch::SearchWatch(QObject *parent)
    : QObject(parent)
{
}

SearchWatch::~SearchWatch() { disconnect(m_connection); }

void SearchWatch::setQuery(const QString &query)
{
    if (m_hasQuery && query == m_query)
        return;
    m_query = query;
    m_hasQuery = true;
    m_results.setMatchQuery(query);
    emit queryChanged();
    watch();
}

void SearchWatch::componentComplete()
{
    m_complete = true;
    watch();
}

void SearchWatch::watch()
{
    if (!m_complete || !m_hasQuery)
        return;
    Container *container = Container::of(this);
    if (!container) {
        qWarning() << "SearchWatch: no container is attached to the QML engine";
        return;
    }
    disconnect(m_connection);
    m_holder = container->watch(searchProvider, m_query);
    m_connection = connect(m_holder.get(), &SearchProvider::stateChanged, this, &SearchWatch::holderChanged);
    holderChanged();
}

qint64 SearchWatch::count() const { return m_holder ? m_holder->state().count : 0; }
bool SearchWatch::isEnd() const { return m_holder && m_holder->state().isEnd; }
bool SearchWatch::rangesLoading() const { return m_holder && m_holder->state().rangesLoading; }
bool SearchWatch::failed() const { return m_holder && m_holder->state().failed; }
qint64 SearchWatch::offset() const { return m_holder ? m_holder->state().offset : 0; }

void SearchWatch::holderChanged()
{
    m_results.setRanges(m_holder ? m_holder->state().ranges : QList<Range>());
    emit stateChanged();
}

void SearchWatch::retry()
{
    if (m_holder && m_holder->state().failed)
        m_holder->loadMore();
}

void SearchWatch::scrolled(QQuickItem *flickable)
{
    const ScrollPaging::Extent extent = ScrollPaging::extentOf(flickable);
    scrolledTo(extent.position, extent.maxExtent);
}

void SearchWatch::scrolledTo(qreal position, qreal maxExtent)
{
    // After a failure the list's own growth would ask again and again; only an explicit load retries.
    if (m_holder && !m_holder->state().failed && ScrollPaging::shouldLoad(position, maxExtent, m_holder->state().isEnd))
        m_holder->loadMore();
}

} // namespace mirvale
