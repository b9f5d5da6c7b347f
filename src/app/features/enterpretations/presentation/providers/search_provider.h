#pragma once

#include "core/container/container.h"
#include "core/container/provider.h"
#include "core/container/state_holder.h"
#include "features/enterpretations/presentation/states/search_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

namespace mirvale {

// The ranges that match one query text: the count with the first page, then one range per request
// until a request comes back empty.
class SearchProvider : public StateHolder<SearchState>
{
    Q_OBJECT
public:
    SearchProvider(Container &container, QString query);
    [[nodiscard]] const QString &query() const { return m_query; }

    // Requests the next page (and, for the first, the count). Returns at once while a page is
    // running. A failed read is logged and ends in `failed`; calling load again tries once more.
    QCoro::Task<> load();
    // load() for callers that do not wait for it.
    void loadMore();

private:
    // The next page, with the count before the first; stops where the holder is discarded.
    QCoro::Task<QList<Range>> readPage();

    Container &m_container;
    QString m_query;
};

extern const FamilyProvider<SearchProvider, QString> searchProvider;

} // namespace mirvale
