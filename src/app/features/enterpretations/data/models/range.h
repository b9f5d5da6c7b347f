#pragma once

#include "features/enterpretations/data/entities/range_entity.h"
#include "features/enterpretations/data/models/chapter.h"
#include "features/enterpretations/data/models/range_translation.h"

#include <memory>
#include <stdexcept>

namespace mirvale {

// Reading a range's chapter or translation that no joined read assigned.
class UnassignedFieldError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// A run of consecutive verses of one chapter with one commentary. The joined reads assign its
// chapter and translation after construction; equality, hash and text form are those of
// RangeEntity, so the two take no part in them.
class Range : public RangeEntity
{
public:
    using RangeEntity::RangeEntity;
    Range() = default;
    explicit Range(const RangeEntity &entity)
        : RangeEntity(entity)
    { }

    [[nodiscard]] static Range fromEntity(const RangeEntity &entity) { return Range(entity); }

    // Throws UnassignedFieldError when not assigned.
    [[nodiscard]] const Chapter &chapter() const;
    [[nodiscard]] const RangeTranslation &translation() const;
    [[nodiscard]] bool hasChapter() const { return m_chapter != nullptr; }
    [[nodiscard]] bool hasTranslation() const { return m_translation != nullptr; }

    void setChapter(Chapter chapter);
    void setTranslation(RangeTranslation translation);

private:
    // Shared: copies of a range are cheap and the assigned records are immutable.
    std::shared_ptr<const Chapter> m_chapter;
    std::shared_ptr<const RangeTranslation> m_translation;
};

} // namespace mirvale
