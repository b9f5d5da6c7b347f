/*
 * Maps verse rows to VerseEntity and the entity to its hash, text and JSON through the
 * entityFields templates.
 */
#include "features/enterpretations/data/entities/verse_entity.h"

#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/entity_fields.h"

#include <iterator>

namespace mirvale {

static_assert(entityFields::detail::count<VerseEntity::Fields>() == std::size(tables::kVersesColumns));

VerseEntity VerseEntity::fromRow(const SqlRow &row, const QString &prefix)
{
    return VerseEntity(entityFields::read<Fields>(tables::Verses, row, prefix));
}

size_t VerseEntity::hash(size_t seed) const { return entityFields::hash(m_fields, seed); }

// Labels come from the table descriptor, not from the C++ members, so renaming a member leaves
// this text unchanged.
QString VerseEntity::toString() const { return entityFields::text("VerseEntity", tables::Verses, m_fields); }

QJsonObject VerseEntity::toJson() const { return entityFields::json(tables::Verses, m_fields); }

} // namespace mirvale
