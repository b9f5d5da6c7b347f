#pragma once

#include "core/services/sqlite_connection.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <tuple>

namespace mirvale {

// A row of table "languages": an immutable value compared, hashed and printed field by field.
class LanguageEntity
{
public:
    struct Fields
    {
        qint64 id = 0;
        QString name;
        QString isoCode;
        QDateTime createdAt;
        QDateTime updatedAt;

        // The members in the order of the table's columns.
        template<typename Self>
        static auto tie(Self &self)
        {
            return std::tie(self.id, self.name, self.isoCode, self.createdAt, self.updatedAt);
        }
        bool operator==(const Fields &) const = default; // date-times compare by instant
    };

    LanguageEntity() = default;
    explicit LanguageEntity(Fields fields)
        : m_fields(std::move(fields))
    {
    }

    // Reads the row's columns under "prefix.column", or under bare column names without a prefix.
    [[nodiscard]] static LanguageEntity fromRow(const SqlRow &row, const QString &prefix = {});

    [[nodiscard]] qint64 id() const { return m_fields.id; }
    [[nodiscard]] const QString &name() const { return m_fields.name; }
    [[nodiscard]] const QString &isoCode() const { return m_fields.isoCode; }
    [[nodiscard]] const QDateTime &createdAt() const { return m_fields.createdAt; }
    [[nodiscard]] const QDateTime &updatedAt() const { return m_fields.updatedAt; }
    [[nodiscard]] const Fields &fields() const { return m_fields; }

    bool operator==(const LanguageEntity &other) const { return m_fields == other.m_fields; }
    [[nodiscard]] size_t hash(size_t seed = 0) const;
    // LanguageEntity(id: 1, …), fields in definition order.
    [[nodiscard]] QString toString() const;
    // Keyed by field name; date-times as milliseconds since the epoch.
    [[nodiscard]] QJsonObject toJson() const;

private:
    Fields m_fields;
};

inline size_t qHash(const LanguageEntity &record, size_t seed = 0) { return record.hash(seed); }

} // namespace mirvale
