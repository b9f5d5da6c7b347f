/*
 * Binds RangeTranslationEntity to its table descriptor for the row reading, hashing, text and JSON
 * done by entityFields.
 */
#include "features/enterpretations/data/entities/range_translation_entity.h"

#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/entity_fields.h"

#include <iterator>

namespace mirvale {

static_assert(entityFields::detail::count<RangeTranslationEntity::Fields>()
              == std::size(tables::kRangeTranslationsColumns));

RangeTranslationEntity RangeTranslationEntity::fromRow(const SqlRow &row, const QString &prefix)
{
    return RangeTranslationEntity(entityFields::read<Fields>(tables::RangeTranslations, row, prefix));
}

// The optional texts are hashed as pairs: an absent subject enters as (false, "") and an empty one
// as (true, ""), matching operator==, which tells them apart.
size_t RangeTranslationEntity::hash(size_t seed) const { return entityFields::hash(m_fields, seed); }

QString RangeTranslationEntity::toString() const
{
    return entityFields::text("RangeTranslationEntity", tables::RangeTranslations, m_fields);
}

QJsonObject RangeTranslationEntity::toJson() const { return entityFields::json(tables::RangeTranslations, m_fields); }

} // namespace mirvale
