#pragma once

#include "features/enterpretations/data/entities/range_translation_entity.h"

namespace mirvale {

// A range's commentary in one language. Equality, hash and text form are those of RangeTranslationEntity.
class RangeTranslation : public RangeTranslationEntity
{
public:
    using RangeTranslationEntity::RangeTranslationEntity;
    RangeTranslation() = default;
    explicit RangeTranslation(const RangeTranslationEntity &entity)
        : RangeTranslationEntity(entity)
    { }

    [[nodiscard]] static RangeTranslation fromEntity(const RangeTranslationEntity &entity)
    {
        return RangeTranslation(entity);
    }
};

} // namespace mirvale
