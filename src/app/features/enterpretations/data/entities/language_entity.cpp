/*
 * Reads, hashes and prints LanguageEntity by way of the entityFields templates and the languages
 * table descriptor.
 */
#include "features/enterpretations/data/entities/language_entity.h"

#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/entity_fields.h"

#include <iterator>

namespace mirvale {

static_assert(entityFields::detail::count<LanguageEntity::Fields>() == std::size(tables::kLanguagesColumns));

LanguageEntity LanguageEntity::fromRow(const SqlRow &row, const QString &prefix)
{
    return LanguageEntity(entityFields::read<Fields>(tables::Languages, row, prefix));
}

// Both date-times enter as epoch milliseconds, so one instant expressed in two time zones gives
// the same hash, in line with operator==.
size_t LanguageEntity::hash(size_t seed) const { return entityFields::hash(m_fields, seed); }

QString LanguageEntity::toString() const { return entityFields::text("LanguageEntity", tables::Languages, m_fields); }

QJsonObject LanguageEntity::toJson() const { return entityFields::json(tables::Languages, m_fields); }

} // namespace mirvale
