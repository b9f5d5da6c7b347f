#pragma once

#include "core/services/sqlite_connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <span>

namespace mirvale {

enum class ColumnType { Integer, Text, DateTime };

struct ColumnDescriptor
{
    const char *name;  // SQL name
    const char *field; // record field name
    ColumnType type;
    bool nullable = false;
};

// One table of the content database: drives schema creation, select lists and row mapping.
struct TableDescriptor
{
    const char *sqlName;
    const char *accessor;
    std::span<const ColumnDescriptor> columns;

    // CREATE TABLE IF NOT EXISTS with every column quoted, typed and marked NOT NULL / NULL.
    [[nodiscard]] QString createStatement() const;
    // "t"."c" AS "t.c", … for every column, for joined reads.
    [[nodiscard]] QString labelledColumns() const;
    // "t"."c", … for every column.
    [[nodiscard]] QString qualifiedColumns() const;
    // "t"."c" AS "c", … for every column, for single-table reads labelled by bare names.
    [[nodiscard]] QString bareLabelledColumns() const;
    [[nodiscard]] QString quotedName() const;
    [[nodiscard]] QString qualified(const char *column) const;
};

[[nodiscard]] QString quoteIdentifier(const QString &name);

// A row that cannot be read into its record: NULL or missing in a not-null column, a non-numeric
// integer, an unparsable date-time.
class RowMappingError : public DatabaseError
{
public:
    using DatabaseError::DatabaseError;
};

// Reads a stored date-time: date, "T" or space, hours and minutes, optional seconds and fraction,
// then an optional zone. With an offset ("+08:00", "+0800", " -05", …) the instant is converted to
// local time; without one the text is read as UTC. Throws RowMappingError for anything else.
[[nodiscard]] QDateTime parseStoredDateTime(const QString &text);

// Reads one result row into a record, column by column in the table's definition order. Each
// column is looked up under "prefix.column" when a prefix is given, else under its bare name.
class RowReader
{
public:
    RowReader(const TableDescriptor &table, const SqlRow &row, QString prefix = {});

    [[nodiscard]] qint64 integer();
    [[nodiscard]] QString text();
    [[nodiscard]] std::optional<QString> optionalText();
    [[nodiscard]] QDateTime dateTime();

private:
    const ColumnDescriptor &next(ColumnType expected, bool optional);
    [[nodiscard]] QString label(const ColumnDescriptor &column) const;
    [[noreturn]] void fail(const ColumnDescriptor &column, const QString &why) const;
    // The value of a not-null column; missing and NULL fail.
    QVariant required(const ColumnDescriptor &column) const;

    const TableDescriptor &m_table;
    const SqlRow &m_row;
    QString m_prefix;
    std::size_t m_next = 0;
};

} // namespace mirvale
