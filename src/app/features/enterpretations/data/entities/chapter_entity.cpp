/*
 * Turns a database row into a chapter value and gives that value a hash, a printed text and a JSON
 * object. fromRow fills a Fields struct one column at a time and wraps it; the other three methods
 * only read what was stored then. Each method spells out the fields by hand, so a field added to
 * Fields has to be added in all four.
 */
#include "features/enterpretations/data/entities/chapter_entity.h"

#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/record_text.h"

#include <QHashFunctions>

namespace mirvale {

ChapterEntity ChapterEntity::fromRow(const SqlRow &row, const QString &prefix)
{
    // The reads name no column, so their order decides which field gets which value. Swapping name
    // and decoratedName would still compile and would mix up the two texts.
    RowReader reader(tables::Chapters, row, prefix);
    Fields fields;
    fields.id = reader.integer();
    fields.name = reader.text();
    fields.decoratedName = reader.text();
    fields.versesCount = reader.integer();
    fields.type = reader.text();
    fields.start = reader.integer();
    fields.rukus = reader.integer();
    fields.createdAt = reader.dateTime();
    fields.updatedAt = reader.dateTime();
    return ChapterEntity(std::move(fields));
}

size_t ChapterEntity::hash(size_t seed) const
{
    // Equality compares date-times by instant, so they are hashed as instants too: 05:04:05 at
    // UTC+2 and 03:04:05 UTC on 2024-01-02 both give 1704164645000.
    return qHashMulti(seed, m_fields.id, m_fields.name, m_fields.decoratedName, m_fields.versesCount, m_fields.type,
                      m_fields.start, m_fields.rukus, recordDateTimeMillis(m_fields.createdAt),
                      recordDateTimeMillis(m_fields.updatedAt));
}

QString ChapterEntity::toString() const
{
    return RecordText("ChapterEntity")
        .field("id", m_fields.id)
        .field("name", m_fields.name)
        .field("decoratedName", m_fields.decoratedName)
        .field("versesCount", m_fields.versesCount)
        .field("type", m_fields.type)
        .field("start", m_fields.start)
        .field("rukus", m_fields.rukus)
        .field("createdAt", m_fields.createdAt)
        .field("updatedAt", m_fields.updatedAt)
        .text();
}

QJsonObject ChapterEntity::toJson() const
{
    return {
        {QStringLiteral("id"), m_fields.id},
        {QStringLiteral("name"), m_fields.name},
        {QStringLiteral("decoratedName"), m_fields.decoratedName},
        {QStringLiteral("versesCount"), m_fields.versesCount},
        {QStringLiteral("type"), m_fields.type},
        {QStringLiteral("start"), m_fields.start},
        {QStringLiteral("rukus"), m_fields.rukus},
        {QStringLiteral("createdAt"), recordDateTimeMillis(m_fields.createdAt)},
        {QStringLiteral("updatedAt"), recordDateTimeMillis(m_fields.updatedAt)},
    };
}

} // namespace mirvale
