/*
 * Maps a row of range texts in one language to a value with a hash, a text and a JSON object. Its
 * four texts may each be missing, and that state is kept apart from an empty text all the way:
 * fromRow stores an optional, hash mixes in whether it is set, and toJson writes null.
 */
#include "features/enterpretations/data/entities/range_translation_entity.h"

#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/record_text.h"

#include <QHashFunctions>

namespace mirvale {

RangeTranslationEntity RangeTranslationEntity::fromRow(const SqlRow &row, const QString &prefix)
{
    RowReader reader(tables::RangeTranslations, row, prefix);
    Fields fields;
    fields.id = reader.integer();
    fields.languageId = reader.integer();
    fields.rangeId = reader.integer();
    // These four use optionalText where the ids use integer, so a missing text stays an empty
    // optional. They share one type, which leaves the read order as the only thing keeping them
    // apart.
    fields.subject = reader.optionalText();
    fields.translation = reader.optionalText();
    fields.meaning = reader.optionalText();
    fields.explanation = reader.optionalText();
    fields.createdAt = reader.dateTime();
    fields.updatedAt = reader.dateTime();
    return RangeTranslationEntity(std::move(fields));
}

size_t RangeTranslationEntity::hash(size_t seed) const
{
    // Each optional adds two inputs, its presence and its text. A missing subject gives false and
    // an empty string, an empty subject gives true and an empty string, so the two differ in the
    // input although value_or makes their texts alike.
    return qHashMulti(seed, m_fields.id, m_fields.languageId, m_fields.rangeId, m_fields.subject.has_value(),
                      m_fields.subject.value_or(QString()), m_fields.translation.has_value(),
                      m_fields.translation.value_or(QString()), m_fields.meaning.has_value(),
                      m_fields.meaning.value_or(QString()), m_fields.explanation.has_value(),
                      m_fields.explanation.value_or(QString()), recordDateTimeMillis(m_fields.createdAt),
                      recordDateTimeMillis(m_fields.updatedAt));
}

QString RangeTranslationEntity::toString() const
{
    return RecordText("RangeTranslationEntity")
        .field("id", m_fields.id)
        .field("languageId", m_fields.languageId)
        .field("rangeId", m_fields.rangeId)
        .field("subject", m_fields.subject)
        .field("translation", m_fields.translation)
        .field("meaning", m_fields.meaning)
        .field("explanation", m_fields.explanation)
        .field("createdAt", m_fields.createdAt)
        .field("updatedAt", m_fields.updatedAt)
        .text();
}

QJsonObject RangeTranslationEntity::toJson() const
{
    // The keys of missing texts stay in the object with a null value, so a reader of the JSON
    // finds the same nine keys for each record.
    return {
        {QStringLiteral("id"), m_fields.id},
        {QStringLiteral("languageId"), m_fields.languageId},
        {QStringLiteral("rangeId"), m_fields.rangeId},
        {QStringLiteral("subject"), recordJson(m_fields.subject)},
        {QStringLiteral("translation"), recordJson(m_fields.translation)},
        {QStringLiteral("meaning"), recordJson(m_fields.meaning)},
        {QStringLiteral("explanation"), recordJson(m_fields.explanation)},
        {QStringLiteral("createdAt"), recordDateTimeMillis(m_fields.createdAt)},
        {QStringLiteral("updatedAt"), recordDateTimeMillis(m_fields.updatedAt)},
    };
}

} // namespace mirvale
