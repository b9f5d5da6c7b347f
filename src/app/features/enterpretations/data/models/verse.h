#pragma once

#include "features/enterpretations/data/entities/verse_entity.h"

namespace mirvale {

// A verse (aya) of a chapter. Equality, hash and text form are those of VerseEntity.
class Verse : public VerseEntity
{
public:
    using VerseEntity::VerseEntity;
    Verse() = default;
    explicit Verse(const VerseEntity &entity)
        : VerseEntity(entity)
    { }

    [[nodiscard]] static Verse fromEntity(const VerseEntity &entity) { return Verse(entity); }
};

} // namespace mirvale
