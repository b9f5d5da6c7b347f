#pragma once

#include "features/enterpretations/data/models/range.h"

#include <QAbstractListModel>
#include <QQmlEngine>
#include <QVariantMap>

namespace mirvale {

// Ranges as list rows for a lazily built list of range cards. Paged lists only ever grow at the end,
// so setRanges() inserts just the new rows: the cards already built stay, and each row's card
// content is worked out once.
//
// Roles: rangeId (int), range (the RangeCard map that RangeDetails takes).
class RangeListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screens' watch elements")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { RangeIdRole = Qt::UserRole + 1, RangeRole };

    explicit RangeListModel(QObject *parent = nullptr);

    // Appends the rows past the current ones when ranges extends the current list; otherwise
    // replaces every row.
    void setRanges(const QList<Range> &ranges);

    [[nodiscard]] int count() const { return int(m_ids.size()); }
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The card map of a row, for tests and callers outside a view.
    Q_INVOKABLE QVariantMap card(int row) const;

signals:
    void countChanged();

private:
    [[nodiscard]] bool extends(const QList<Range> &ranges) const;

    QList<qint64> m_ids;
    QList<QVariantMap> m_cards;
};

} // namespace mirvale
