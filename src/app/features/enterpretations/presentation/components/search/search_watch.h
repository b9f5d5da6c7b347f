#pragma once

#include "core/container/container_element.h"
#include "core/container/member_watch.h"
#include "core/container/container.h"
#include "features/enterpretations/presentation/components/reading/range_list_model.h"
#include "features/enterpretations/presentation/providers/search_provider.h"

#include <QObject>
#include <QQmlEngine>

namespace mirvale {

// The search screen's hold on the holder of its query: watches it from creation to destruction
// and shows its state to QML.
class SearchWatch : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
    Q_PROPERTY(qint64 count READ count NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isEnd READ isEnd NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool rangesLoading READ rangesLoading NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged FINAL)
    Q_PROPERTY(qint64 offset READ offset NOTIFY stateChanged FINAL)
    // The loaded ranges as card rows (roles `range` and `rangeId`).
    Q_PROPERTY(mirvale::RangeListModel *results READ results CONSTANT FINAL)
public:
    explicit SearchWatch(QObject *parent = nullptr);

    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString &query);
    [[nodiscard]] qint64 count() const;
    [[nodiscard]] bool isEnd() const;
    [[nodiscard]] bool rangesLoading() const;
    [[nodiscard]] bool failed() const;
    [[nodiscard]] qint64 offset() const;
    [[nodiscard]] RangeListModel *results() { return &m_results; }

    // On every change of the list's scroll position and of its content's extent: a page that leaves
    // the content short of the trigger distance asks for the next at once, so results that fit in
    // the window still all arrive. After a failure scrolling asks for nothing.
    void scrolledTo(qreal position, qreal maxExtent);
    // The list's measures as they change: see ScrollPaging::extentOf.
    Q_INVOKABLE void scrolled(qreal contentY, qreal originY, qreal topMargin, qreal bottomMargin, qreal contentHeight,
                              qreal height);
    // The retry button after a failure: the failed read once more.
    Q_INVOKABLE void retry();

    [[nodiscard]] SearchProvider *holder() const { return m_holder.get(); }

signals:
    void queryChanged();
    void stateChanged();

private:
    void containerReady() override;
    void watch();
    void holderChanged();

    QString m_query;
    bool m_hasQuery = false;
    RangeListModel m_results;
    MemberWatch<SearchProvider> m_holder;
};

} // namespace mirvale
