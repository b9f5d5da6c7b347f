/*
 * Supplies RangeEntity's row reading, hash, text and JSON through the entityFields templates and
 * the ranges table descriptor.
 */
#include "features/enterpretations/data/entities/range_entity.h"

#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/entity_fields.h"

#include <iterator>

namespace mirvale {

static_assert(entityFields::detail::count<RangeEntity::Fields>() == std::size(tables::kRangesColumns));

RangeEntity RangeEntity::fromRow(const SqlRow &row, const QString &prefix)
{
    return RangeEntity(entityFields::read<Fields>(tables::Ranges, row, prefix));
}

size_t RangeEntity::hash(size_t seed) const { return entityFields::hash(m_fields, seed); }

QString RangeEntity::toString() const { return entityFields::text("RangeEntity", tables::Ranges, m_fields); }

// QJsonObject keeps its keys sorted, so the column order seen in toString() is not preserved here.
QJsonObject RangeEntity::toJson() const { return entityFields::json(tables::Ranges, m_fields); }

} // namespace mirvale
