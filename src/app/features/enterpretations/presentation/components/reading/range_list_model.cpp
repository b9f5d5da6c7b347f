/*
 * Serves range cards to a list view from parallel lists of ranges, ids and cards, with the shown
 * row count held apart from them. setRanges() appends to these lists when the new ranges continue
 * the loaded ones and otherwise rebuilds them under a model reset. Rows past the loaded ids answer
 * as placeholders. New and remade cards come from cardFor(); a script change remakes the loaded
 * ones, but setMatchQuery() just stores its text, so it belongs before setRanges().
 */
#include "features/enterpretations/presentation/components/reading/range_list_model.h"

#include "core/utils/search_highlight.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <algorithm>

namespace mirvale {

RangeListModel::RangeListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// Compares ids alone, so rows already loaded keep their cards. With nothing loaded the loop has no
// work and the first fill takes the append path, not the reset.
bool RangeListModel::extends(const QList<Range> &ranges) const
{
    if (ranges.size() < m_ids.size())
        return false;
    for (qsizetype i = 0; i < m_ids.size(); ++i) {
        if (ranges[i].id() != m_ids[i])
            return false;
    }
    return true;
}

void RangeListModel::setScript(ScriptNotifier *script)
{
    if (script == m_script)
        return;
    if (m_script)
        disconnect(m_script, nullptr, this, nullptr);
    m_script = script;
    if (m_script)
        connect(m_script, &ScriptNotifier::stateChanged, this, &RangeListModel::remakeCards);
    remakeCards();
}

void RangeListModel::remakeCards()
{
    // Without ranges the last index below would be built from row -1.
    if (m_ranges.isEmpty())
        return;
    for (qsizetype i = 0; i < m_ranges.size(); ++i)
        m_cards[i] = cardFor(m_ranges[i]);
    // Ids and the loaded flag do not depend on the script, so views need to read just the card
    // again.
    emit dataChanged(index(0), index(int(m_ranges.size()) - 1), {RangeRole});
}

RangeCard RangeListModel::cardFor(const Range &range) const
{
    if (m_matchQuery.isEmpty())
        return RangeCard::of(range, m_script);
    // Marks are placed on the stored text, where the search found it, and go with the conversion.
    const ChineseDisplay display = m_script ? m_script->display() : ChineseDisplay::Simplified;
    // Made without the script so that the query meets the stored text; subject and titles are
    // converted here, the HTML inside markHtml().
    RangeCard card = RangeCard::of(range);
    if (m_script)
        card.subject = m_script->text(card.subject);
    for (RangeSection &section : card.sections) {
        if (m_script)
            section.title = m_script->text(section.title);
        section.html = SearchHighlight::markHtml(section.html, m_matchQuery, display);
        for (RangeBlock &block : section.blocks)
            block.html = SearchHighlight::markHtml(block.html, m_matchQuery, display);
    }
    card.matchQuery = m_matchQuery;
    return card;
}

void RangeListModel::setRanges(const QList<Range> &ranges, qsizetype rows)
{
    const int before = count();
    // The default of -1 loses to the list's size. With 20 ranges and rows 50, the target is 50 and
    // 30 rows are placeholders.
    const qsizetype target = std::max(ranges.size(), rows);
    if (!extends(ranges)) {
        beginResetModel();
        m_ids.clear();
        m_cards.clear();
        m_ranges = ranges;
        for (const Range &range : ranges) {
            m_ids.append(range.id());
            m_cards.append(cardFor(range));
        }
        m_rows = target;
        endResetModel();
    } else {
        // With 20 read, 50 rows shown and 40 ranges given, rows 20 to 39 are reported as changed.
        // Had just 20 rows been shown, lastFilled would be 19 and the new rows would be announced
        // by the insertion alone.
        const qsizetype read = m_ids.size();
        for (qsizetype i = read; i < ranges.size(); ++i) {
            m_ranges.append(ranges[i]);
            m_ids.append(ranges[i].id());
            m_cards.append(cardFor(ranges[i]));
        }
        // Placeholders that now hold a range change in place.
        const qsizetype lastFilled = std::min<qsizetype>(ranges.size(), before) - 1;
        if (lastFilled >= read)
            emit dataChanged(index(int(read)), index(int(lastFilled)));
        // The lists have grown already, but views count rows by m_rows, which changes between the
        // begin and end calls as the model protocol demands.
        if (target > before) {
            beginInsertRows({}, before, int(target) - 1);
            m_rows = target;
            endInsertRows();
        } else if (target < before) {
            // The target is at least the number of ranges, so the rows removed here are
            // placeholders.
            beginRemoveRows({}, int(target), before - 1);
            m_rows = target;
            endRemoveRows();
        }
    }
    if (count() != before)
        emit countChanged();
}

int RangeListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant RangeListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const bool loaded = index.row() < m_ids.size();
    switch (role) {
    case RangeIdRole: return loaded ? m_ids[index.row()] : qint64(0);
    case RangeRole: return QVariant::fromValue(loaded ? m_cards[index.row()] : RangeCard());
    case LoadedRole: return loaded;
    default: return {};
    }
}

QHash<int, QByteArray> RangeListModel::roleNames() const
{
    return {{RangeIdRole, QByteArrayLiteral("rangeId")},
            {RangeRole, QByteArrayLiteral("range")},
            {LoadedRole, QByteArrayLiteral("loaded")}};
}

RangeCard RangeListModel::card(int row) const { return row >= 0 && row < loadedCount() ? m_cards[row] : RangeCard(); }

} // namespace mirvale
