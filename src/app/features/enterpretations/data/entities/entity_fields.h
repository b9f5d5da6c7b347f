#pragma once

#include "core/services/table_descriptor.h"
#include "features/enterpretations/data/entities/record_text.h"

#include <QHashFunctions>
#include <QJsonObject>

#include <cstddef>
#include <optional>
#include <tuple>
#include <utility>

// An entity's Fields name their members once, in the order of the table's columns:
//     template <typename Self> static auto tie(Self &self) { return std::tie(self.id, self.name, …); }
// Reading a row, hashing, the text form and the JSON form all walk that list, with the names and
// types of the table descriptor, so a column added in one place cannot be forgotten in another.
namespace mirvale::entityFields {

namespace detail {

inline void read(RowReader &reader, qint64 &value) { value = reader.integer(); }
inline void read(RowReader &reader, QString &value) { value = reader.text(); }
inline void read(RowReader &reader, std::optional<QString> &value) { value = reader.optionalText(); }
inline void read(RowReader &reader, QDateTime &value) { value = reader.dateTime(); }

// Equal fields hash equal: date-times compare by instant, and an absent text differs from an empty one.
inline qint64 hashed(qint64 value) { return value; }
inline const QString &hashed(const QString &value) { return value; }
inline std::pair<bool, QString> hashed(const std::optional<QString> &value)
{
    return {value.has_value(), value.value_or(QString())};
}
inline qint64 hashed(const QDateTime &value) { return recordDateTimeMillis(value); }

inline QJsonValue json(qint64 value) { return value; }
inline QJsonValue json(const QString &value) { return value; }
inline QJsonValue json(const std::optional<QString> &value) { return recordJson(value); }
inline QJsonValue json(const QDateTime &value) { return recordDateTimeMillis(value); }

template<typename Fields>
constexpr std::size_t count()
{
    return std::tuple_size_v<decltype(Fields::tie(std::declval<Fields &>()))>;
}

// Calls visit(column, member) for each member with its column, in order.
template<typename Fields, typename Visit>
void walk(const TableDescriptor &table, Fields &fields, Visit &&visit)
{
    Q_ASSERT(table.columns.size() == count<std::remove_const_t<Fields>>());
    std::apply(
        [&](auto &...member) {
            std::size_t column = 0;
            (visit(table.columns[column++], member), ...);
        },
        std::remove_const_t<Fields>::tie(fields));
}

} // namespace detail

// The row's columns under "prefix.column", or under bare column names without a prefix.
template<typename Fields>
[[nodiscard]] Fields read(const TableDescriptor &table, const SqlRow &row, const QString &prefix)
{
    RowReader reader(table, row, prefix);
    Fields fields;
    detail::walk(table, fields, [&](const ColumnDescriptor &, auto &member) { detail::read(reader, member); });
    return fields;
}

template<typename Fields>
[[nodiscard]] size_t hash(const Fields &fields, size_t seed)
{
    return std::apply([seed](const auto &...member) { return qHashMulti(seed, detail::hashed(member)...); },
                      Fields::tie(fields));
}

// Name(field: value, …), fields in definition order.
template<typename Fields>
[[nodiscard]] QString text(const char *recordName, const TableDescriptor &table, const Fields &fields)
{
    RecordText text(recordName);
    detail::walk(table, fields,
                 [&](const ColumnDescriptor &column, const auto &member) { text.field(column.field, member); });
    return text.text();
}

// Keyed by field name; date-times as milliseconds since the epoch, an absent text as null.
template<typename Fields>
[[nodiscard]] QJsonObject json(const TableDescriptor &table, const Fields &fields)
{
    QJsonObject object;
    detail::walk(table, fields, [&](const ColumnDescriptor &column, const auto &member) {
        object.insert(QLatin1String(column.field), detail::json(member));
    });
    return object;
}

} // namespace mirvale::entityFields
