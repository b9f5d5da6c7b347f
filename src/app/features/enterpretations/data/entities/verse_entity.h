#pragma once

#include "core/services/sqlite_connection.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <tuple>

namespace mirvale {

// A row of table "ayas": an immutable value compared, hashed and printed field by field.
class VerseEntity
{
public:
    struct Fields
    {
        qint64 id = 0;
        qint64 order = 0;
        QString content;
        QString cleanContent;
        qint64 chapterNumber = 0;
        qint64 rangeId = 0;
        QDateTime createdAt;
        QDateTime updatedAt;

        // The members in the order of the table's columns.
        template<typename Self>
        static auto tie(Self &self)
        {
            return std::tie(self.id, self.order, self.content, self.cleanContent, self.chapterNumber, self.rangeId,
                            self.createdAt, self.updatedAt);
        }
        bool operator==(const Fields &) const = default; // date-times compare by instant
    };

    VerseEntity() = default;
    explicit VerseEntity(Fields fields)
        : m_fields(std::move(fields))
    {
    }

    // Reads the row's columns under "prefix.column", or under bare column names without a prefix.
    [[nodiscard]] static VerseEntity fromRow(const SqlRow &row, const QString &prefix = {});

    [[nodiscard]] qint64 id() const { return m_fields.id; }
    [[nodiscard]] qint64 order() const { return m_fields.order; }
    [[nodiscard]] const QString &content() const { return m_fields.content; }
    [[nodiscard]] const QString &cleanContent() const { return m_fields.cleanContent; }
    [[nodiscard]] qint64 chapterNumber() const { return m_fields.chapterNumber; }
    [[nodiscard]] qint64 rangeId() const { return m_fields.rangeId; }
    [[nodiscard]] const QDateTime &createdAt() const { return m_fields.createdAt; }
    [[nodiscard]] const QDateTime &updatedAt() const { return m_fields.updatedAt; }
    [[nodiscard]] const Fields &fields() const { return m_fields; }

    bool operator==(const VerseEntity &other) const { return m_fields == other.m_fields; }
    [[nodiscard]] size_t hash(size_t seed = 0) const;
    // VerseEntity(id: 1, …), fields in definition order.
    [[nodiscard]] QString toString() const;
    // Keyed by field name; date-times as milliseconds since the epoch.
    [[nodiscard]] QJsonObject toJson() const;

private:
    Fields m_fields;
};

inline size_t qHash(const VerseEntity &record, size_t seed = 0) { return record.hash(seed); }

} // namespace mirvale
