#pragma once

#include "core/container/container.h"
#include "core/container/provider.h"
#include "core/container/state_holder.h"
#include "features/enterpretations/presentation/states/search_state.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QVariantList>

#include <optional>

namespace mirvale {

// The ranges that match one query text: the count with the first page, then one range per request
// until a request comes back empty.
class SearchProvider : public StateHolder<SearchState>
{
    Q_OBJECT
public:
    // A new page is wanted once the scroll position comes this close to the end.
    static constexpr qreal kLoadMoreDistance = 600;

    SearchProvider(Container &container, QString query);
    [[nodiscard]] const QString &query() const { return m_query; }

    // Requests the next page (and, for the first, the count). Returns at once while a page is
    // running. Failures are not caught: they leave rangesLoading set, so the list stays loading.
    QCoro::Task<> load();
    // load() for callers that do not wait for it.
    void loadMore();

    // Whether a scroll position of `pixels` out of `maxScrollExtent` asks for the next page.
    [[nodiscard]] static bool shouldLoadMore(qreal pixels, qreal maxScrollExtent, bool isEnd);

signals:
    void stateChanged();

protected:
    void notifyStateChanged() override { emit stateChanged(); }

private:
    Container &m_container;
    QString m_query;
};

extern const FamilyProvider<SearchProvider, QString> searchProvider;

// The loaded ranges as rows for a repeater. Pages only ever append, so rows are inserted, never
// rebuilt: the cards already shown stay where they are.
class SearchResultsModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by SearchWatch")
public:
    enum Roles { RangeRole = Qt::UserRole + 1, RangeIdRole };

    using QAbstractListModel::QAbstractListModel;
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    void update(const QList<Range> &ranges);

private:
    QList<Range> m_ranges;
};

// The search screen's hold on the holder of its query: watches it from creation to destruction
// and shows its state to QML.
class SearchWatch : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
    Q_PROPERTY(qint64 count READ count NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isEnd READ isEnd NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool rangesLoading READ rangesLoading NOTIFY stateChanged FINAL)
    Q_PROPERTY(qint64 offset READ offset NOTIFY stateChanged FINAL)
    // Rows with the roles `range` (a map: id, chapterNumber, fromVerseNumber, toVerseNumber, subject,
    // translation, meaning, explanation; texts absent from the commentary are null) and `rangeId`.
    Q_PROPERTY(mirvale::SearchResultsModel *results READ results CONSTANT FINAL)
public:
    explicit SearchWatch(QObject *parent = nullptr);
    ~SearchWatch() override;

    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString &query);
    [[nodiscard]] qint64 count() const;
    [[nodiscard]] bool isEnd() const;
    [[nodiscard]] bool rangesLoading() const;
    [[nodiscard]] qint64 offset() const;
    [[nodiscard]] SearchResultsModel *results() { return &m_results; }

    // The scroll listener: called on every change of the list's scroll position.
    Q_INVOKABLE void scrolled(qreal pixels, qreal maxScrollExtent);
    // Whether a reported position is a scroll rather than the list snapping a fractional position to
    // whole pixels when its content grows (which moves it by less than a pixel).
    [[nodiscard]] static bool isScroll(std::optional<qreal> previous, qreal pixels);

    [[nodiscard]] SearchProvider *holder() const { return m_holder.get(); }
    [[nodiscard]] static QVariantMap rangeMap(const Range &range);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void queryChanged();
    void stateChanged();

private:
    void watch();
    void holderChanged();

    QString m_query;
    bool m_complete = false;
    bool m_hasQuery = false;
    std::optional<qreal> m_lastPixels;
    SearchResultsModel m_results;
    WatchHandle<SearchProvider> m_holder;
    QMetaObject::Connection m_connection;
};

} // namespace mirvale
