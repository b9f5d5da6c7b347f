#pragma once

#include <QString>
#include <QStringList>

#include <array>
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
    // "t"."c", … for every column, for single-table reads labelled by bare names.
    [[nodiscard]] QString qualifiedColumns() const;
    [[nodiscard]] QString quotedName() const;
    [[nodiscard]] QString qualified(const char *column) const;
};

[[nodiscard]] QString quoteIdentifier(const QString &name);

} // namespace mirvale
