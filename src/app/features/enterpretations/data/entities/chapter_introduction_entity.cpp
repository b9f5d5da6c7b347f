/*
 * Connects ChapterIntroductionEntity to its table descriptor, so that the shared entityFields
 * templates can read, hash and print it.
 */
#include "features/enterpretations/data/entities/chapter_introduction_entity.h"

#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/entity_fields.h"

#include <iterator>

namespace mirvale {

static_assert(entityFields::detail::count<ChapterIntroductionEntity::Fields>()
              == std::size(tables::kChapterIntroductionsColumns));

ChapterIntroductionEntity ChapterIntroductionEntity::fromRow(const SqlRow &row, const QString &prefix)
{
    // The reader is not told which column a member wants; each member takes the next value, so
    // tie() has to follow the table's column order.
    return ChapterIntroductionEntity(entityFields::read<Fields>(tables::ChapterIntroductions, row, prefix));
}

size_t ChapterIntroductionEntity::hash(size_t seed) const { return entityFields::hash(m_fields, seed); }

QString ChapterIntroductionEntity::toString() const
{
    return entityFields::text("ChapterIntroductionEntity", tables::ChapterIntroductions, m_fields);
}

QJsonObject ChapterIntroductionEntity::toJson() const
{
    return entityFields::json(tables::ChapterIntroductions, m_fields);
}

} // namespace mirvale
