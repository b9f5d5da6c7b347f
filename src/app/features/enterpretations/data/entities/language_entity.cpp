/*
 * Reads a language row into a value and offers it as a hash, a text and a JSON object. The row is
 * needed only during fromRow; the other methods use the stored fields.
 */
#include "features/enterpretations/data/entities/language_entity.h"

#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/record_text.h"

#include <QHashFunctions>

namespace mirvale {

LanguageEntity LanguageEntity::fromRow(const SqlRow &row, const QString &prefix)
{
    // Name is read before isoCode because the reader hands out values by position, and both are
    // plain text, so a swap would pass silently.
    RowReader reader(tables::Languages, row, prefix);
    Fields fields;
    fields.id = reader.integer();
    fields.name = reader.text();
    fields.isoCode = reader.text();
    fields.createdAt = reader.dateTime();
    fields.updatedAt = reader.dateTime();
    return LanguageEntity(std::move(fields));
}

size_t LanguageEntity::hash(size_t seed) const
{
    // Covers each field that equality compares, with date-times as milliseconds, so equal
    // languages get equal hashes for the same seed.
    return qHashMulti(seed, m_fields.id, m_fields.name, m_fields.isoCode, recordDateTimeMillis(m_fields.createdAt),
                      recordDateTimeMillis(m_fields.updatedAt));
}

QString LanguageEntity::toString() const
{
    return RecordText("LanguageEntity")
        .field("id", m_fields.id)
        .field("name", m_fields.name)
        .field("isoCode", m_fields.isoCode)
        .field("createdAt", m_fields.createdAt)
        .field("updatedAt", m_fields.updatedAt)
        .text();
}

QJsonObject LanguageEntity::toJson() const
{
    return {
        {QStringLiteral("id"), m_fields.id},
        {QStringLiteral("name"), m_fields.name},
        {QStringLiteral("isoCode"), m_fields.isoCode},
        {QStringLiteral("createdAt"), recordDateTimeMillis(m_fields.createdAt)},
        {QStringLiteral("updatedAt"), recordDateTimeMillis(m_fields.updatedAt)},
    };
}

} // namespace mirvale
