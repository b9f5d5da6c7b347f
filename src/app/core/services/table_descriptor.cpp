/*
 * Turns table descriptions into SQL text and result rows back into typed values. The select-list
 * builders and RowReader share a contract: the labels written into the SQL are the keys by which
 * the reader later finds the values, either "table.column" or the bare column name. RowReader
 * walks the columns in definition order with a cursor, so a record's mapping code must call the
 * typed readers in that same order. Bad data raises RowMappingError, whereas mapping code that
 * disagrees with the descriptor raises std::logic_error.
 */
#include "core/services/table_descriptor.h"

#include <QRegularExpression>

#include <stdexcept>

namespace mirvale {

QString quoteIdentifier(const QString &name)
{
    QString escaped = name;
    // A quote inside an SQL identifier is written twice, so a"b becomes "a""b" and cannot end the
    // identifier early.
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString TableDescriptor::quotedName() const { return quoteIdentifier(QString::fromLatin1(sqlName)); }

QString TableDescriptor::qualified(const char *column) const
{
    return quotedName() + QLatin1Char('.') + quoteIdentifier(QString::fromLatin1(column));
}

QString TableDescriptor::createStatement() const
{
    QStringList parts;
    for (const ColumnDescriptor &c : columns) {
        // Integer is the one type with its own SQL type; Text and DateTime are both stored as
        // TEXT.
        QString def = quoteIdentifier(QString::fromLatin1(c.name))
            + (c.type == ColumnType::Integer ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT"))
            + (c.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
        // The name alone makes a column the key. SQLite accepts AUTOINCREMENT only on an INTEGER
        // PRIMARY KEY, so a column called id has to be of type Integer.
        if (qstrcmp(c.name, "id") == 0)
            def += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        parts << def;
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(quotedName(), parts.join(QStringLiteral(", ")));
}

QString TableDescriptor::labelledColumns() const
{
    // The label is a single quoted identifier with a dot inside. It keeps the id columns of two
    // joined tables under separate keys in the row hash, and matches a RowReader whose prefix is
    // the table's SQL name.
    QStringList parts;
    for (const ColumnDescriptor &c : columns)
        parts << qualified(c.name) + QStringLiteral(" AS ")
                + quoteIdentifier(QString::fromLatin1(sqlName) + QLatin1Char('.') + QString::fromLatin1(c.name));
    return parts.join(QStringLiteral(", "));
}

QString TableDescriptor::qualifiedColumns() const
{
    QStringList parts;
    for (const ColumnDescriptor &c : columns)
        parts << qualified(c.name);
    return parts.join(QStringLiteral(", "));
}

QString TableDescriptor::bareLabelledColumns() const
{
    // These labels match a RowReader without a prefix. In a join, equal column names would collide
    // in the row hash.
    QStringList parts;
    for (const ColumnDescriptor &c : columns)
        parts << qualified(c.name) + QStringLiteral(" AS ") + quoteIdentifier(QString::fromLatin1(c.name));
    return parts.join(QStringLiteral(", "));
}

QDateTime parseStoredDateTime(const QString &text)
{
    // Groups 1 to 3 hold the date, 4 and 5 hours and minutes, 6 seconds, 7 the fraction, 8 a Z, 9
    // the offset's sign, 10 its hours and 11 its minutes. Changing the pattern means renumbering
    // the uses below.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?(?:( ?[zZ])| ?([+-])(\d{2})(?::?(\d{2}))?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    const auto invalid = [&text] {
        return RowMappingError(QStringLiteral("unparsable date-time \"%1\"").arg(text));
    };
    if (!m.hasMatch())
        throw invalid();
    const auto number = [&m](int group) { return m.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    // Fractions finer than a millisecond are cut off, which floors the instant.
    const int millis = m.hasCaptured(7) ? m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt() : 0;
    // The fraction is cut or padded to three digits: "5" becomes 500 and "123987" becomes 123.
    const QTime time(number(4), number(5), m.hasCaptured(6) ? number(6) : 0, millis);
    // The pattern checks only the shape; 2023-02-30 or 24:00 match it and are refused here.
    if (!date.isValid() || !time.isValid())
        throw invalid();
    if (m.hasCaptured(9)) {
        const int minutes = m.hasCaptured(11) ? number(11) : 0;
        if (minutes > 59)
            throw invalid();
        // For 2024-01-01T08:00+08:00 the offset is 28800 seconds, and subtracting it gives 00:00
        // UTC, which is then expressed in local time.
        const int offset = (number(10) * 3600 + minutes * 60) * (m.captured(9) == QLatin1String("-") ? -1 : 1);
        // The clock time less its offset is the instant in UTC.
        return QDateTime(date, time, Qt::UTC).addSecs(-offset).toLocalTime();
    }
    // Texts with a Z and texts without a zone both end here, and the result stays in UTC instead
    // of being converted to local time.
    return QDateTime(date, time, Qt::UTC);
}

// The table and the row are kept as references, so both must outlive the reader.
RowReader::RowReader(const TableDescriptor &table, const SqlRow &row, QString prefix)
    : m_table(table)
    , m_row(row)
    , m_prefix(std::move(prefix))
{
}

QString RowReader::label(const ColumnDescriptor &column) const
{
    const QString name = QString::fromLatin1(column.name);
    return m_prefix.isEmpty() ? name : m_prefix + QLatin1Char('.') + name;
}

void RowReader::fail(const ColumnDescriptor &column, const QString &why) const
{
    throw RowMappingError(QStringLiteral("cannot read a row of %1: column \"%2\" %3")
                              .arg(QString::fromLatin1(m_table.sqlName), label(column), why));
}

const ColumnDescriptor &RowReader::next(ColumnType expected, bool optional)
{
    // A mismatch here is a fault of the record's mapping code, not of the data.
    if (m_next >= m_table.columns.size())
        throw std::logic_error("a record reads more columns than its table has");
    const ColumnDescriptor &column = m_table.columns[m_next++];
    // Optional text is the one reader that passes true for nullable, so a nullable Integer or
    // DateTime column cannot be read through this class and ends in the exception.
    if (column.type != expected || column.nullable != optional)
        throw std::logic_error(std::string("a record reads column ") + column.name + " with the wrong type");
    return column;
}

QVariant RowReader::required(const ColumnDescriptor &column) const
{
    const auto it = m_row.constFind(label(column));
    if (it == m_row.constEnd())
        fail(column, QStringLiteral("is missing"));
    if (!it->isValid() || it->isNull())
        fail(column, QStringLiteral("is NULL"));
    return *it;
}

qint64 RowReader::integer()
{
    const ColumnDescriptor &column = next(ColumnType::Integer, false);
    const QVariant value = required(column);
    // Integers that arrive as such skip the text parsing below.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    // A real number's text form ("3.0", "1e+20") is never a decimal integer.
    if (value.typeId() == QMetaType::Double)
        fail(column, QStringLiteral("holds the real number %1, not an integer").arg(value.toDouble()));
    // Another storage class: its text form must be a decimal integer.
    const QString text = value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                                 : value.toString();
    bool ok = false;
    // Surrounding white space is tolerated, so " 42 " gives 42; an empty text, "4x" or a number
    // beyond 64 bits fails.
    const qint64 parsed = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        fail(column, QStringLiteral("holds \"%1\", not an integer").arg(text));
    return parsed;
}

namespace {
// A blob is decoded as UTF-8, so text stored as bytes reads the same as text stored as TEXT.
QString textForm(const QVariant &value)
{
    return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : value.toString();
}
} // namespace

QString RowReader::text()
{
    const ColumnDescriptor &column = next(ColumnType::Text, false);
    return textForm(required(column));
}

std::optional<QString> RowReader::optionalText()
{
    const ColumnDescriptor &column = next(ColumnType::Text, true);
    const auto it = m_row.constFind(label(column));
    // Unlike required(), this treats a column missing from the row just like NULL, so a wrong
    // label shows up as an absent value, not as an error.
    if (it == m_row.constEnd() || !it->isValid() || it->isNull())
        return std::nullopt;
    return textForm(*it);
}

QDateTime RowReader::dateTime()
{
    const ColumnDescriptor &column = next(ColumnType::DateTime, false);
    const QString text = textForm(required(column));
    // Only the parsing is inside the try block: its message lacks the table and column, which
    // fail() adds, while errors from required() already carry them.
    try {
        return parseStoredDateTime(text);
    } catch (const RowMappingError &e) {
        fail(column, QString::fromUtf8(e.what()));
    }
}

} // namespace mirvale
