/*
 * Connects a search screen's query to the provider that holds its results. Watching needs both a
 * query and a ready container, and either may come first, so setQuery and containerReady both end
 * in watch. State then flows out through holderChanged, which refills the row model and emits the
 * one signal behind the state properties, while scrolling and retry flow in and end in the
 * holder's loadMore.
 */
#include "features/enterpretations/presentation/components/search/search_watch.h"

#include "core/container/container.h"
#include "features/enterpretations/presentation/components/reading/scroll_paging.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <QDebug>

namespace mirvale {

SearchWatch::SearchWatch(QObject *parent)
    : ContainerElement(parent)
{
}

void SearchWatch::setQuery(const QString &query)
{
    // m_hasQuery lets a first query through even when it is empty; compared with the default
    // m_query alone it would count as unchanged and never be watched.
    if (m_hasQuery && query == m_query)
        return;
    m_query = query;
    m_hasQuery = true;
    m_results.setMatchQuery(query);
    emit queryChanged();
    watch();
}

void SearchWatch::containerReady()
{
    m_results.setScript(&container()->read(scriptProvider));
    watch();
}

void SearchWatch::watch()
{
    // Returning here loses nothing: whichever of the two conditions is met last calls watch again.
    if (!ready() || !m_hasQuery)
        return;
    m_holder.watch(*container(), searchProvider, m_query, this, &SearchWatch::holderChanged);
    // Shows the state the newly watched holder already has instead of waiting for its next change.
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

void SearchWatch::scrolled(qreal contentY, qreal originY, qreal topMargin, qreal bottomMargin, qreal contentHeight,
                           qreal height)
{
    const ScrollPaging::Extent extent =
        ScrollPaging::extentOf(contentY, originY, topMargin, bottomMargin, contentHeight, height);
    scrolledTo(extent.position, extent.maxExtent);
}

void SearchWatch::scrolledTo(qreal position, qreal maxExtent)
{
    // After a failure the list's own growth would ask again and again; only an explicit load retries.
    if (m_holder && !m_holder->state().failed && ScrollPaging::shouldLoad(position, maxExtent, m_holder->state().isEnd))
        m_holder->loadMore();
}

} // namespace mirvale
