/*
 * Decides whether a SQLite file can serve as the content database and readies it for being renamed
 * into place. problemWith() opens the file and runs the reads in problemIn(), which stops at the
 * first shortcoming; an exception on the way becomes the problem's text, so callers get one kind
 * of answer. The two other methods change things on disk: one fills in a missing schema version,
 * the other clears the journals beside a path.
 */
#include "core/services/content_file.h"

#include "core/services/database_tables.h"
#include "core/services/sqlite_connection.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace mirvale {

namespace {
qint64 firstInteger(SqliteConnection &connection, const QString &sql)
{
    // The queries passed here yield one column, so the row's first entry is the value; no row
    // counts as 0.
    const SqlRows rows = connection.query(sql);
    return rows.isEmpty() || rows.first().isEmpty() ? 0 : rows.first().begin().value().toLongLong();
}

std::optional<QString> problemIn(SqliteConnection &connection, ContentFile::Depth depth)
{
    const qint64 version = firstInteger(connection, QStringLiteral("PRAGMA user_version"));
    // SQLite reports 0 for a file whose version was never set. That passes, since
    // stampSchemaVersion() can fill it in; another number means another schema.
    if (version != 0 && version != tables::kSchemaVersion)
        return QStringLiteral("schema version %1").arg(version);
    for (const TableDescriptor *table : tables::kAll) {
        QSet<QString> present;
        for (const SqlRow &row : connection.query(QStringLiteral("PRAGMA table_info(%1)").arg(table->quotedName())))
            present.insert(row.value(QStringLiteral("name")).toString());
        if (present.isEmpty())
            return QStringLiteral("no table %1").arg(QLatin1String(table->sqlName));
        for (const ColumnDescriptor &column : table->columns) {
            if (!present.contains(QLatin1String(column.name)))
                return QStringLiteral("no column %1.%2").arg(QLatin1String(table->sqlName), QLatin1String(column.name));
        }
    }
    for (const TableDescriptor *table : {&tables::Chapters, &tables::Verses, &tables::Languages}) {
        if (firstInteger(connection, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(table->quotedName())) == 0)
            return QStringLiteral("no rows in %1").arg(QLatin1String(table->sqlName));
    }
    if (firstInteger(connection,
                     QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = 'zh')")
                         .arg(tables::Languages.quotedName(), tables::Languages.qualified("iso_code")))
        == 0)
        return QStringLiteral("no \"zh\" language");
    if (depth == ContentFile::Depth::Full) {
        const SqlRows rows = connection.query(QStringLiteral("PRAGMA quick_check"));
        const QString verdict = rows.isEmpty() ? QString() : rows.first().begin().value().toString();
        // SQLite answers a sound file with the single row "ok" and a damaged one with a row per
        // finding, of which the first is reported.
        if (rows.size() != 1 || verdict != QLatin1String("ok"))
            return QStringLiteral("integrity check: %1").arg(verdict);
    }
    return std::nullopt;
}

const char *const kJournalSuffixes[] = {"-journal", "-wal", "-shm"};
} // namespace

std::optional<QString> ContentFile::problemWith(const QString &path, Depth depth)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("no file");
    try {
        SqliteConnection connection;
        connection.openExisting(
            path, depth == Depth::Full ? SqliteConnection::Access::ReadOnly : SqliteConnection::Access::ReadWrite);
        return problemIn(connection, depth);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

void ContentFile::stampSchemaVersion(const QString &path)
{
    SqliteConnection connection;
    connection.openExisting(path, SqliteConnection::Access::ReadWrite);
    if (firstInteger(connection, QStringLiteral("PRAGMA user_version")) == 0)
        connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(tables::kSchemaVersion));
}

void ContentFile::settleJournals(const QString &path)
{
    if (QFileInfo(path).isFile()) {
        try {
            // The first read of a file with a hot journal rolls it back.
            SqliteConnection connection;
            connection.openExisting(path, SqliteConnection::Access::ReadWrite);
            connection.query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        } catch (const std::exception &) {
            // A file that cannot be read keeps nothing worth rolling back.
        }
    }
    // Reached even when there is no file at `path`, as a stray journal could still meet the next
    // file put there. For main.db the names are main.db-journal, main.db-wal and main.db-shm.
    for (const char *suffix : kJournalSuffixes)
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace mirvale
