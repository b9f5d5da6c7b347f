#pragma once

#include "features/enterpretations/data/entities/chapter_introduction_entity.h"

namespace mirvale {

// A chapter's introduction in one language. Equality, hash and text form are those of ChapterIntroductionEntity.
class ChapterIntroduction : public ChapterIntroductionEntity
{
public:
    using ChapterIntroductionEntity::ChapterIntroductionEntity;
    ChapterIntroduction() = default;
    explicit ChapterIntroduction(const ChapterIntroductionEntity &entity)
        : ChapterIntroductionEntity(entity)
    { }

    [[nodiscard]] static ChapterIntroduction fromEntity(const ChapterIntroductionEntity &entity)
    {
        return ChapterIntroduction(entity);
    }
};

} // namespace mirvale
