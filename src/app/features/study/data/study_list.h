#pragma once

#include "features/study/data/study_store.h"

#include <QList>

namespace mirvale {

// The study list as a view holds it: every note and highlight read once, in memory with its text in
// the search's normalised form, so that ordering, filters and searches answer without the disk.
class StudyList
{
public:
    using Entry = StudyStore::ListEntry;

    // Newest change first, as the store gives them.
    explicit StudyList(QList<Entry> entries = {});
    [[nodiscard]] static StudyList read(StudyStore &store) { return StudyList(store.studyList({})); }

    [[nodiscard]] const QList<Entry> &entries() const { return m_entries; }
    // The positions in entries() of those the query asks for, in its order.
    [[nodiscard]] QList<qsizetype> select(const StudyStore::ListQuery &query) const;

private:
    QList<Entry> m_entries;
    QList<qsizetype> m_quranOrder;
};

} // namespace mirvale
