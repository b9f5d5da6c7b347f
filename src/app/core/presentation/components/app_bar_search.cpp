/*
 * Keeps the title bar's query text and turns a submit into navigation to the search page. Every
 * change of the text goes through setText, which caps it, so submit passes on a capped query.
 * Setters return early on an equal value, which keeps two-way bindings from looping.
 */
#include "core/presentation/components/app_bar_search.h"
#include "route_names.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"
#include "core/utils/text_limit.h"

#include <QDebug>

namespace mirvale {

AppBarSearch::AppBarSearch(QObject *parent)
    : ContainerElement(parent)
{
}

void AppBarSearch::setSearchMode(bool on)
{
    if (m_searchMode == on)
        return;
    m_searchMode = on;
    emit searchModeChanged();
}

void AppBarSearch::setText(const QString &text)
{
    const QString capped = TextLimit::capped(text, kMaxQueryLength);
    if (m_text == capped)
        return;
    m_text = capped;
    emit textChanged();
}

// The text is set even when the user has typed something else; the query itself is stored
// uncapped.
void AppBarSearch::setPageQuery(const QString &query)
{
    if (m_pageQuery == query)
        return;
    m_pageQuery = query;
    emit pageQueryChanged();
    setText(query);
}

bool AppBarSearch::submit()
{
    Container *c = container();
    if (!c) {
        qCWarning(lcNavigation, "The title bar's search has no container");
        return false;
    }
    if (m_text.isEmpty()) {
        c->read(contextServiceProvider)
            .showToast(c->read(localizationProvider).translate(QString::fromLatin1(kEmptySearchKey)));
        return false;
    }
    // Nobody waits for the search page to close.
    auto ignored = c->read(navigationServiceProvider).pushNamed(routes::search, m_text);
    Q_UNUSED(ignored);
    // The new query belongs to the new page; this page's results stay those of its own query.
    if (!m_pageQuery.isEmpty())
        setText(m_pageQuery);
    return true;
}

} // namespace mirvale
