#include "features/enterpretations/presentation/providers/search_provider.h"

#include "core/container/fire_and_forget.h"
#include "features/enterpretations/domain/repositories/range_repository.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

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

QVariant optionalText(const std::optional<QString> &text) { return text ? QVariant(*text) : QVariant(); }

} // namespace

SearchProvider::SearchProvider(Container &container, QString query)
    : m_container(container)
    , m_query(std::move(query))
{
    loadMore();
}

void SearchProvider::loadMore() { fireAndForget(load(), loadWhat()); }

bool SearchProvider::shouldLoadMore(qreal pixels, qreal maxScrollExtent, bool isEnd)
{
    return !isEnd && pixels >= maxScrollExtent - kLoadMoreDistance;
}

QCoro::Task<> SearchProvider::load()
{
    if (state().rangesLoading)
        co_return;
    auto self = guard();
    setState(state().copyWith({.rangesLoading = true}));
    RangeRepository &repository = m_container.read(rangeRepositoryProvider);
    const QString query = m_query;
    // The count and the first page are read one after the other, never at the same time.
    if (state().offset == 0) {
        const qint64 count = co_await repository.searchResultCount(query);
        if (!self)
            co_return;
        setState(state().copyWith({.count = count}));
    }
    const QList<Range> page = co_await repository.search(state().limit, state().offset, query);
    if (!self)
        co_return;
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
qint64 SearchWatch::offset() const { return m_holder ? m_holder->state().offset : 0; }

QVariantMap SearchWatch::rangeMap(const Range &range)
{
    QVariantMap map{{QStringLiteral("id"), range.id()},
                    {QStringLiteral("chapterNumber"), range.chapterNumber()},
                    {QStringLiteral("fromVerseNumber"), range.fromVerseNumber()},
                    {QStringLiteral("toVerseNumber"), range.toVerseNumber()}};
    const bool translated = range.hasTranslation();
    map.insert(QStringLiteral("subject"), translated ? optionalText(range.translation().subject()) : QVariant());
    map.insert(QStringLiteral("translation"),
               translated ? optionalText(range.translation().translation()) : QVariant());
    map.insert(QStringLiteral("meaning"), translated ? optionalText(range.translation().meaning()) : QVariant());
    map.insert(QStringLiteral("explanation"),
               translated ? optionalText(range.translation().explanation()) : QVariant());
    return map;
}

void SearchWatch::holderChanged()
{
    m_results.update(m_holder ? m_holder->state().ranges : QList<Range>());
    emit stateChanged();
}

int SearchResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ranges.size());
}

QVariant SearchResultsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_ranges.size())
        return {};
    const Range &range = m_ranges.at(index.row());
    if (role == RangeRole)
        return SearchWatch::rangeMap(range);
    if (role == RangeIdRole)
        return range.id();
    return {};
}

QHash<int, QByteArray> SearchResultsModel::roleNames() const
{
    return {{RangeRole, QByteArrayLiteral("range")}, {RangeIdRole, QByteArrayLiteral("rangeId")}};
}

void SearchResultsModel::update(const QList<Range> &ranges)
{
    const qsizetype kept = m_ranges.size();
    const bool appendsOnly = ranges.size() >= kept && std::equal(m_ranges.cbegin(), m_ranges.cend(), ranges.cbegin());
    if (!appendsOnly) {
        beginResetModel();
        m_ranges = ranges;
        endResetModel();
        return;
    }
    if (ranges.size() == kept)
        return;
    beginInsertRows({}, int(kept), int(ranges.size() - 1));
    m_ranges = ranges;
    endInsertRows();
}

bool SearchWatch::isScroll(std::optional<qreal> previous, qreal pixels)
{
    return !previous || std::abs(pixels - *previous) >= 1;
}

void SearchWatch::scrolled(qreal pixels, qreal maxScrollExtent)
{
    const bool scroll = isScroll(m_lastPixels, pixels);
    m_lastPixels = pixels;
    if (!scroll)
        return;
    if (m_holder && SearchProvider::shouldLoadMore(pixels, maxScrollExtent, m_holder->state().isEnd))
        m_holder->loadMore();
}

} // namespace mirvale
