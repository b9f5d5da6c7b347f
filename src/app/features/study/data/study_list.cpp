/*
 * Answers the study list's queries from memory. The constructor keeps the entries as given and
 * sorts a second list, of their positions, into chapter and verse order. select() walks one or the
 * other and returns the positions that pass the filters, so they hold for this list's entries()
 * only.
 */
#include "features/study/data/study_list.h"

#include "core/utils/search_text.h"

#include <algorithm>
#include <numeric>

namespace mirvale {

// The second list is sized from m_entries, not from the argument, which has been moved from. This
// needs m_entries to stay declared first.
StudyList::StudyList(QList<Entry> entries)
    : m_entries(std::move(entries))
    , m_quranOrder(m_entries.size())
{
    std::iota(m_quranOrder.begin(), m_quranOrder.end(), 0);
    // Notes before the highlights of their verse, those in the order they were made.
    std::stable_sort(m_quranOrder.begin(), m_quranOrder.end(), [this](qsizetype a, qsizetype b) {
        const Entry &x = m_entries.at(a);
        const Entry &y = m_entries.at(b);
        return std::tuple(x.chapterNumber, x.fromVerse, x.kind, x.id)
            < std::tuple(y.chapterNumber, y.fromVerse, y.kind, y.id);
    });
}

QList<qsizetype> StudyList::select(const StudyStore::ListQuery &query) const
{
    const QString search = query.search.trimmed();
    const QStringList needles = search.isEmpty() ? QStringList() : SearchText::needles(search);
    QList<qsizetype> chosen;
    const auto consider = [&](qsizetype i) {
        const Entry &e = m_entries.at(i);
        if (query.chapter && e.chapterNumber != *query.chapter)
            return;
        if (query.colour && (e.kind != Entry::Kind::Highlight || e.colour != *query.colour))
            return;
        // One needle found is enough, as with the OR in StudyStore::studyList().
        if (!needles.isEmpty() && std::none_of(needles.cbegin(), needles.cend(), [&](const QString &needle) {
                return e.searchText.contains(needle);
            }))
            return;
        chosen << i;
    };
    if (query.quranOrder) {
        for (qsizetype i : m_quranOrder)
            consider(i);
    } else {
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            consider(i);
    }
    return chosen;
}

} // namespace mirvale
