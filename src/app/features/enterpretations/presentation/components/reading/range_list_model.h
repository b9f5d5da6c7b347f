#pragma once

#include "features/enterpretations/data/models/range.h"
#include "features/enterpretations/presentation/models/range_card.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlEngine>

namespace mirvale {

class ScriptNotifier;

// Ranges as list rows for a lazily built list of range cards. Paged lists only ever grow at the end,
// so setRanges() inserts just the new rows: the cards already built stay, and each row's card
// content is worked out once. A list that knows how many ranges will come holds a placeholder row
// for each range not read yet, so the list's extent is the whole list's from the start.
//
// Roles: rangeId (int, 0 for a placeholder), range (the RangeCard that RangeDetails takes, an empty
// card for a placeholder), loaded (false for a placeholder).
class RangeListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screens' watch elements")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { RangeIdRole = Qt::UserRole + 1, RangeRole, LoadedRole };

    explicit RangeListModel(QObject *parent = nullptr);

    // Fills or appends the rows past the ones read when ranges extends the current list; otherwise
    // replaces every row. rows is how many rows to show in all: placeholders follow the ranges up to
    // it; a smaller value (or the default) shows the ranges alone.
    void setRanges(const QList<Range> &ranges, qsizetype rows = -1);
    // Search results: the cards made from now on mark where this query occurs (their matchQuery
    // for the verses, marked section HTML).
    void setMatchQuery(const QString &query) { m_matchQuery = query; }
    // The cards show their texts in this script; when it changes, every card read is made again in
    // place (the rows stay, and with them the view's place).
    void setScript(ScriptNotifier *script);

    [[nodiscard]] int count() const { return int(m_rows); }
    // Rows that hold a range read; the rest are placeholders.
    [[nodiscard]] int loadedCount() const { return int(m_ids.size()); }
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The card of a row, for tests and callers outside a view; an empty card past the rows read.
    Q_INVOKABLE mirvale::RangeCard card(int row) const;

signals:
    void countChanged();

private:
    [[nodiscard]] bool extends(const QList<Range> &ranges) const;
    [[nodiscard]] RangeCard cardFor(const Range &range) const;
    void remakeCards();

    QString m_matchQuery;
    QPointer<ScriptNotifier> m_script;
    QList<Range> m_ranges;
    QList<qint64> m_ids;
    QList<RangeCard> m_cards;
    qsizetype m_rows = 0;
};

} // namespace mirvale
