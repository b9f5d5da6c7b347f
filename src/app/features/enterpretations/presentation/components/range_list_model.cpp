/*
 * Keeps two parallel lists, ids and ready-made card maps, where the same index is the same row.
 * setRanges() asks extends() whether the new list begins with the current ids, then either inserts
 * the tail or resets everything. The view reads rows through data(), and card() serves direct
 * callers.
 */
#include "features/enterpretations/presentation/components/range_list_model.h"

#include "features/enterpretations/presentation/components/range_card.h"

namespace mirvale {

RangeListModel::RangeListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

bool RangeListModel::extends(const QList<Range> &ranges) const
{
    if (ranges.size() < m_ids.size())
        return false;
    for (qsizetype i = 0; i < m_ids.size(); ++i) {
        // Only ids are compared, so a row whose id is unchanged keeps the card built for it
        // earlier. An empty model is extended by any list.
        if (ranges[i].id() != m_ids[i])
            return false;
    }
    return true;
}

void RangeListModel::setRanges(const QList<Range> &ranges)
{
    const int before = count();
    if (extends(ranges)) {
        // Nothing to add, and going on would announce a backwards span, such as rows 20 to 19.
        if (ranges.size() == m_ids.size())
            return;
        // The last row is inclusive: growing from 20 to 30 ranges announces rows 20 to 29. The
        // call must come before the lists change.
        beginInsertRows({}, before, int(ranges.size()) - 1);
        for (qsizetype i = before; i < ranges.size(); ++i) {
            m_ids.append(ranges[i].id());
            m_cards.append(RangeCard::toVariant(ranges[i]));
        }
        endInsertRows();
    } else {
        beginResetModel();
        m_ids.clear();
        m_cards.clear();
        for (const Range &range : ranges) {
            m_ids.append(range.id());
            m_cards.append(RangeCard::toVariant(range));
        }
        endResetModel();
    }
    if (count() != before)
        emit countChanged();
}

int RangeListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant RangeListModel::data(const QModelIndex &index, int role) const
{
    // Also rejects rows past the end, so the lists can be indexed directly below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case RangeIdRole:
        return m_ids[index.row()];
    case RangeRole:
        return m_cards[index.row()];
    default:
        return {};
    }
}

QHash<int, QByteArray> RangeListModel::roleNames() const
{
    return {{RangeIdRole, QByteArrayLiteral("rangeId")}, {RangeRole, QByteArrayLiteral("range")}};
}

QVariantMap RangeListModel::card(int row) const
{
    return row >= 0 && row < count() ? m_cards[row] : QVariantMap();
}

} // namespace mirvale
