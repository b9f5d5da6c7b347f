/*
 * Reads a verse row into a value and derives its hash, text and JSON object. The verse text is
 * held twice, as content and as cleanContent, both taken from the row; neither is computed from
 * the other here. All later output comes from the stored fields, so the row may go once fromRow
 * returns.
 */
#include "features/enterpretations/data/entities/verse_entity.h"

#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/record_text.h"

#include <QHashFunctions>

namespace mirvale {

VerseEntity VerseEntity::fromRow(const SqlRow &row, const QString &prefix)
{
    // Reads go by position: id and order, then the two texts, then chapterNumber and rangeId.
    // Within each pair the types match, so only the order keeps them right.
    RowReader reader(tables::Verses, row, prefix);
    Fields fields;
    fields.id = reader.integer();
    fields.order = reader.integer();
    fields.content = reader.text();
    fields.cleanContent = reader.text();
    fields.chapterNumber = reader.integer();
    fields.rangeId = reader.integer();
    fields.createdAt = reader.dateTime();
    fields.updatedAt = reader.dateTime();
    return VerseEntity(std::move(fields));
}

size_t VerseEntity::hash(size_t seed) const
{
    // Both texts are hashed, since verses that differ in just one of them are unequal.
    return qHashMulti(seed, m_fields.id, m_fields.order, m_fields.content, m_fields.cleanContent,
                      m_fields.chapterNumber, m_fields.rangeId, recordDateTimeMillis(m_fields.createdAt),
                      recordDateTimeMillis(m_fields.updatedAt));
}

QString VerseEntity::toString() const
{
    return RecordText("VerseEntity")
        .field("id", m_fields.id)
        .field("order", m_fields.order)
        .field("content", m_fields.content)
        .field("cleanContent", m_fields.cleanContent)
        .field("chapterNumber", m_fields.chapterNumber)
        .field("rangeId", m_fields.rangeId)
        .field("createdAt", m_fields.createdAt)
        .field("updatedAt", m_fields.updatedAt)
        .text();
}

QJsonObject VerseEntity::toJson() const
{
    // QJsonObject keeps its keys sorted, so the order of the pairs here does not carry over to the
    // output.
    return {
        {QStringLiteral("id"), m_fields.id},
        {QStringLiteral("order"), m_fields.order},
        {QStringLiteral("content"), m_fields.content},
        {QStringLiteral("cleanContent"), m_fields.cleanContent},
        {QStringLiteral("chapterNumber"), m_fields.chapterNumber},
        {QStringLiteral("rangeId"), m_fields.rangeId},
        {QStringLiteral("createdAt"), recordDateTimeMillis(m_fields.createdAt)},
        {QStringLiteral("updatedAt"), recordDateTimeMillis(m_fields.updatedAt)},
    };
}

} // namespace mirvale
