/*
 * Builds a verse range from a query row and gives it a hash, a text and a JSON object. fromRow
 * copies the numbers as they stand, without checking that the first verse comes before the last.
 * The remaining methods read the stored fields and change nothing.
 */
#include "features/enterpretations/data/entities/range_entity.h"

#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/record_text.h"

#include <QHashFunctions>

namespace mirvale {

RangeEntity RangeEntity::fromRow(const SqlRow &row, const QString &prefix)
{
    // Four integers in a row are told apart only by read order: chapter 2, verses 8 to 20, must
    // arrive as 2, 8, 20 after the id.
    RowReader reader(tables::Ranges, row, prefix);
    Fields fields;
    fields.id = reader.integer();
    fields.chapterNumber = reader.integer();
    fields.fromVerseNumber = reader.integer();
    fields.toVerseNumber = reader.integer();
    fields.createdAt = reader.dateTime();
    fields.updatedAt = reader.dateTime();
    return RangeEntity(std::move(fields));
}

size_t RangeEntity::hash(size_t seed) const
{
    // The id and both date-times count as well, so two rows covering the same verses are still
    // separate keys in a hashed container.
    return qHashMulti(seed, m_fields.id, m_fields.chapterNumber, m_fields.fromVerseNumber, m_fields.toVerseNumber,
                      recordDateTimeMillis(m_fields.createdAt), recordDateTimeMillis(m_fields.updatedAt));
}

QString RangeEntity::toString() const
{
    return RecordText("RangeEntity")
        .field("id", m_fields.id)
        .field("chapterNumber", m_fields.chapterNumber)
        .field("fromVerseNumber", m_fields.fromVerseNumber)
        .field("toVerseNumber", m_fields.toVerseNumber)
        .field("createdAt", m_fields.createdAt)
        .field("updatedAt", m_fields.updatedAt)
        .text();
}

QJsonObject RangeEntity::toJson() const
{
    return {
        {QStringLiteral("id"), m_fields.id},
        {QStringLiteral("chapterNumber"), m_fields.chapterNumber},
        {QStringLiteral("fromVerseNumber"), m_fields.fromVerseNumber},
        {QStringLiteral("toVerseNumber"), m_fields.toVerseNumber},
        {QStringLiteral("createdAt"), recordDateTimeMillis(m_fields.createdAt)},
        {QStringLiteral("updatedAt"), recordDateTimeMillis(m_fields.updatedAt)},
    };
}

} // namespace mirvale
