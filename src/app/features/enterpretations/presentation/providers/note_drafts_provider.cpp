/*
 * Keeps unsent note text in memory by range id; storing an empty draft removes its entry, so the
 * hash never holds blank ones.
 */
#include "features/enterpretations/presentation/providers/note_drafts_provider.h"

namespace mirvale {

const Provider<NoteDrafts> noteDraftsProvider{"noteDraftsProvider",
                                              [](Container &) { return std::make_shared<NoteDrafts>(); }};

void NoteDrafts::keep(qint64 rangeId, const Draft &draft)
{
    if (draft.isEmpty())
        m_drafts.remove(rangeId);
    else
        m_drafts.insert(rangeId, draft);
}

} // namespace mirvale
