#pragma once

#include "core/services/sqlite_connection.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <tuple>

namespace mirvale {

// A row of table "suras": an immutable value compared, hashed and printed field by field.
class ChapterEntity
{
public:
    struct Fields
    {
        qint64 id = 0;
        QString name;
        QString decoratedName;
        qint64 versesCount = 0;
        QString type;
        qint64 start = 0;
        qint64 rukus = 0;
        QDateTime createdAt;
        QDateTime updatedAt;

        // The members in the order of the table's columns.
        template<typename Self>
        static auto tie(Self &self)
        {
            return std::tie(self.id, self.name, self.decoratedName, self.versesCount, self.type, self.start, self.rukus,
                            self.createdAt, self.updatedAt);
        }
        bool operator==(const Fields &) const = default; // date-times compare by instant
    };

    ChapterEntity() = default;
    explicit ChapterEntity(Fields fields)
        : m_fields(std::move(fields))
    {
    }

    // Reads the row's columns under "prefix.column", or under bare column names without a prefix.
    [[nodiscard]] static ChapterEntity fromRow(const SqlRow &row, const QString &prefix = {});

    [[nodiscard]] qint64 id() const { return m_fields.id; }
    [[nodiscard]] const QString &name() const { return m_fields.name; }
    [[nodiscard]] const QString &decoratedName() const { return m_fields.decoratedName; }
    [[nodiscard]] qint64 versesCount() const { return m_fields.versesCount; }
    [[nodiscard]] const QString &type() const { return m_fields.type; }
    [[nodiscard]] qint64 start() const { return m_fields.start; }
    [[nodiscard]] qint64 rukus() const { return m_fields.rukus; }
    [[nodiscard]] const QDateTime &createdAt() const { return m_fields.createdAt; }
    [[nodiscard]] const QDateTime &updatedAt() const { return m_fields.updatedAt; }
    [[nodiscard]] const Fields &fields() const { return m_fields; }

    bool operator==(const ChapterEntity &other) const { return m_fields == other.m_fields; }
    [[nodiscard]] size_t hash(size_t seed = 0) const;
    // ChapterEntity(id: 1, …), fields in definition order.
    [[nodiscard]] QString toString() const;
    // Keyed by field name; date-times as milliseconds since the epoch.
    [[nodiscard]] QJsonObject toJson() const;

private:
    Fields m_fields;
};

inline size_t qHash(const ChapterEntity &record, size_t seed = 0) { return record.hash(seed); }

} // namespace mirvale
