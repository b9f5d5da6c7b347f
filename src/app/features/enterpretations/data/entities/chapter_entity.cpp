/*
 * Turns a row of the chapters table into a ChapterEntity, and the entity into its hash, text and
 * JSON, by passing its Fields to the shared entityFields templates.
 */
#include "features/enterpretations/data/entities/chapter_entity.h"

#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/entity_fields.h"

#include <iterator>

namespace mirvale {

// Only the counts are compared: swapping two members in tie() would still compile.
static_assert(entityFields::detail::count<ChapterEntity::Fields>() == std::size(tables::kChaptersColumns));

ChapterEntity ChapterEntity::fromRow(const SqlRow &row, const QString &prefix)
{
    return ChapterEntity(entityFields::read<Fields>(tables::Chapters, row, prefix));
}

size_t ChapterEntity::hash(size_t seed) const { return entityFields::hash(m_fields, seed); }

QString ChapterEntity::toString() const { return entityFields::text("ChapterEntity", tables::Chapters, m_fields); }

QJsonObject ChapterEntity::toJson() const { return entityFields::json(tables::Chapters, m_fields); }

} // namespace mirvale
