#include "core/services/table_descriptor.h"

namespace mirvale {

QString quoteIdentifier(const QString &name)
{
    QString escaped = name;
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
        QString def = quoteIdentifier(QString::fromLatin1(c.name))
            + (c.type == ColumnType::Integer ? QStringLiteral(" INTEGER") : QStringLiteral(" TEXT"))
            + (c.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
        if (qstrcmp(c.name, "id") == 0)
            def += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        parts << def;
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(quotedName(), parts.join(QStringLiteral(", ")));
}

QString TableDescriptor::labelledColumns() const
{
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

} // namespace mirvale
