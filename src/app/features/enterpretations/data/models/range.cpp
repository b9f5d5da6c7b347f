/*
 * Holds the joined records behind shared pointers to const: a setter wraps a new object and
 * replaces the pointer, so ranges copied earlier keep the record they had, and a getter throws
 * while its pointer is null.
 */
#include "features/enterpretations/data/models/range.h"

namespace mirvale {

const Chapter &Range::chapter() const
{
    if (!m_chapter)
        throw UnassignedFieldError("Range.chapter was read before it was assigned (only joined reads assign it)");
    return *m_chapter;
}

const RangeTranslation &Range::translation() const
{
    if (!m_translation)
        throw UnassignedFieldError("Range.translation was read before it was assigned (only joined reads assign it)");
    return *m_translation;
}

void Range::setChapter(Chapter chapter) { m_chapter = std::make_shared<const Chapter>(std::move(chapter)); }

void Range::setTranslation(RangeTranslation translation)
{
    m_translation = std::make_shared<const RangeTranslation>(std::move(translation));
}

} // namespace mirvale
