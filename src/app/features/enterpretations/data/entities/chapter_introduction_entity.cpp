/*
 * Loads a chapter introduction from a query row and derives its hash, text and JSON forms. Control
 * starts in fromRow, which builds the whole value in one pass; hash, toString and toJson then work
 * from that copy and never touch the row again. The hash covers the same seven fields that
 * equality compares, which hashed containers depend on.
 */
#include "features/enterpretations/data/entities/chapter_introduction_entity.h"

#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/record_text.h"

#include <QHashFunctions>

namespace mirvale {

ChapterIntroductionEntity ChapterIntroductionEntity::fromRow(const SqlRow &row, const QString &prefix)
{
    // Three integers come first and two texts follow, read by position. A swap within either group
    // goes unnoticed by the compiler, for example languageId taking the chapter number.
    RowReader reader(tables::ChapterIntroductions, row, prefix);
    Fields fields;
    fields.id = reader.integer();
    fields.languageId = reader.integer();
    fields.chapterNumber = reader.integer();
    fields.title = reader.text();
    fields.content = reader.text();
    fields.createdAt = reader.dateTime();
    fields.updatedAt = reader.dateTime();
    return ChapterIntroductionEntity(std::move(fields));
}

size_t ChapterIntroductionEntity::hash(size_t seed) const
{
    return qHashMulti(seed, m_fields.id, m_fields.languageId, m_fields.chapterNumber, m_fields.title, m_fields.content,
                      recordDateTimeMillis(m_fields.createdAt), recordDateTimeMillis(m_fields.updatedAt));
}

QString ChapterIntroductionEntity::toString() const
{
    // Title and content are printed in full and unescaped, so line breaks or commas inside them
    // appear as they are.
    return RecordText("ChapterIntroductionEntity")
        .field("id", m_fields.id)
        .field("languageId", m_fields.languageId)
        .field("chapterNumber", m_fields.chapterNumber)
        .field("title", m_fields.title)
        .field("content", m_fields.content)
        .field("createdAt", m_fields.createdAt)
        .field("updatedAt", m_fields.updatedAt)
        .text();
}

QJsonObject ChapterIntroductionEntity::toJson() const
{
    return {
        {QStringLiteral("id"), m_fields.id},
        {QStringLiteral("languageId"), m_fields.languageId},
        {QStringLiteral("chapterNumber"), m_fields.chapterNumber},
        {QStringLiteral("title"), m_fields.title},
        {QStringLiteral("content"), m_fields.content},
        {QStringLiteral("createdAt"), recordDateTimeMillis(m_fields.createdAt)},
        {QStringLiteral("updatedAt"), recordDateTimeMillis(m_fields.updatedAt)},
    };
}

} // namespace mirvale
