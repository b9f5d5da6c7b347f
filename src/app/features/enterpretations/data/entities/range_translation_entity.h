#pragma once

#include "core/services/sqlite_connection.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <tuple>

namespace mirvale {

// A row of table "language_range": an immutable value compared, hashed and printed field by field.
class RangeTranslationEntity
{
public:
    struct Fields
    {
        qint64 id = 0;
        qint64 languageId = 0;
        qint64 rangeId = 0;
        std::optional<QString> subject;
        std::optional<QString> translation;
        std::optional<QString> meaning;
        std::optional<QString> explanation;
        QDateTime createdAt;
        QDateTime updatedAt;

        // The members in the order of the table's columns.
        template<typename Self>
        static auto tie(Self &self)
        {
            return std::tie(self.id, self.languageId, self.rangeId, self.subject, self.translation, self.meaning,
                            self.explanation, self.createdAt, self.updatedAt);
        }
        bool operator==(const Fields &) const = default; // date-times compare by instant
    };

    RangeTranslationEntity() = default;
    explicit RangeTranslationEntity(Fields fields)
        : m_fields(std::move(fields))
    {
    }

    // Reads the row's columns under "prefix.column", or under bare column names without a prefix.
    [[nodiscard]] static RangeTranslationEntity fromRow(const SqlRow &row, const QString &prefix = {});

    [[nodiscard]] qint64 id() const { return m_fields.id; }
    [[nodiscard]] qint64 languageId() const { return m_fields.languageId; }
    [[nodiscard]] qint64 rangeId() const { return m_fields.rangeId; }
    [[nodiscard]] const std::optional<QString> &subject() const { return m_fields.subject; }
    [[nodiscard]] const std::optional<QString> &translation() const { return m_fields.translation; }
    [[nodiscard]] const std::optional<QString> &meaning() const { return m_fields.meaning; }
    [[nodiscard]] const std::optional<QString> &explanation() const { return m_fields.explanation; }
    [[nodiscard]] const QDateTime &createdAt() const { return m_fields.createdAt; }
    [[nodiscard]] const QDateTime &updatedAt() const { return m_fields.updatedAt; }
    [[nodiscard]] const Fields &fields() const { return m_fields; }

    bool operator==(const RangeTranslationEntity &other) const { return m_fields == other.m_fields; }
    [[nodiscard]] size_t hash(size_t seed = 0) const;
    // RangeTranslationEntity(id: 1, …), fields in definition order.
    [[nodiscard]] QString toString() const;
    // Keyed by field name; date-times as milliseconds since the epoch.
    [[nodiscard]] QJsonObject toJson() const;

private:
    Fields m_fields;
};

inline size_t qHash(const RangeTranslationEntity &record, size_t seed = 0) { return record.hash(seed); }

} // namespace mirvale
