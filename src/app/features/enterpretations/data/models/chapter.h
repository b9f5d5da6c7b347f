#pragma once

#include "features/enterpretations/data/entities/chapter_entity.h"

namespace mirvale {

// A chapter (sura). Equality, hash and text form are those of ChapterEntity.
class Chapter : public ChapterEntity
{
public:
    using ChapterEntity::ChapterEntity;
    Chapter() = default;
    explicit Chapter(const ChapterEntity &entity)
        : ChapterEntity(entity)
    { }

    [[nodiscard]] static Chapter fromEntity(const ChapterEntity &entity) { return Chapter(entity); }
};

} // namespace mirvale
