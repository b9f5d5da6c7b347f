/*
 * Marks the holder first, then queues deletion; repeated calls do nothing.
 */
#include "core/container/holder_base.h"

namespace mirvale {

void HolderBase::discard()
{
    if (m_discarded)
        return;
    m_discarded = true;
    deleteLater();
}

} // namespace mirvale
