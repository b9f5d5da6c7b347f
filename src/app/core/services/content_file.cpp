/*
 * Decides whether a SQLite file can serve as the content database, and prepares one for that role.
 * problemWith() turns each failed check, and each standard exception, into a short text, while
 * stamp() lets its errors reach the caller. stamp() and recordedVersion() share one key in the
 * metadata table, the first writing the version and the second reading it back. settleJournals()
 * works on the files beside the database and keeps a fixed order: recover first, delete
 * afterwards.
 */
#include "core/services/content_file.h"

#include "core/services/database_tables.h"
#include "core/services/sqlite_connection.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace mirvale {

namespace {
// Meant for statements that give one value: it takes the first column of the first row. No row
// gives 0, so callers cannot tell that from a stored 0.
qint64 firstInteger(SqliteConnection &connection, const QString &sql)
{
    const SqlRows rows = connection.query(sql);
    return rows.isEmpty() || rows.first().isEmpty() ? 0 : rows.first().begin().value().toLongLong();
}

// The chapters 1..114 that have what the reader's queries ask for: an introduction, a range with its
// "zh" commentary, and a verse in a range.
QString readableChaptersSql()
{
    using namespace tables;
    // The three subqueries refer to the chapter id of the outer query, so each is evaluated for
    // the chapter being counted.
    const QString introduction = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = %3")
                                     .arg(ChapterIntroductions.quotedName(), ChapterIntroductions.qualified("sura_id"),
                                          Chapters.qualified("id"));
    const QString commentary =
        QStringLiteral(
            "SELECT 1 FROM %1 INNER JOIN %2 ON %3 = %4 INNER JOIN %5 ON %6 = %7 WHERE %8 = %9 AND %10 = 'zh'")
            .arg(Ranges.quotedName(), RangeTranslations.quotedName(), RangeTranslations.qualified("range_id"),
                 Ranges.qualified("id"), Languages.quotedName(), Languages.qualified("id"),
                 RangeTranslations.qualified("language_id"), Ranges.qualified("sura_id"), Chapters.qualified("id"))
            .arg(Languages.qualified("iso_code"));
    const QString verse = QStringLiteral("SELECT 1 FROM %1 INNER JOIN %2 ON %3 = %4 WHERE %5 = %6")
                              .arg(Verses.quotedName(), Ranges.quotedName(), Ranges.qualified("id"),
                                   Verses.qualified("range_id"), Verses.qualified("sura_id"), Chapters.qualified("id"));
    // The chained arg() calls fill the lowest remaining placeholders: first %1 and %2, then %3
    // with the chapter count, then %4 to %6 with the subqueries. EXISTS keeps a chapter with many
    // verses from being counted more than once.
    return QStringLiteral("SELECT count(DISTINCT %1) FROM %2 WHERE %1 BETWEEN 1 AND %3 AND EXISTS (%4) AND EXISTS (%5) "
                          "AND EXISTS (%6)")
        .arg(Chapters.qualified("id"), Chapters.quotedName())
        .arg(tables::kChapterCount)
        .arg(introduction, commentary, verse);
}

// Returns the first problem found. The order matters: the row checks and the chapter query name
// tables and columns that the loop over kAll has already found present.
std::optional<QString> problemIn(SqliteConnection &connection, ContentFile::Depth depth)
{
    const qint64 version = firstInteger(connection, QStringLiteral("PRAGMA user_version"));
    // 0 is SQLite's default for a file that was never given a version; it passes here, and stamp()
    // fills it in.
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
    const SqlRows rows = connection.query(QStringLiteral("PRAGMA quick_check"));
    const QString verdict = rows.isEmpty() ? QString() : rows.first().begin().value().toString();
    // A sound file gives exactly one row, "ok". Otherwise there is a row for each problem found,
    // and only the first is reported.
    if (rows.size() != 1 || verdict != QLatin1String("ok"))
        return QStringLiteral("integrity check: %1").arg(verdict);
    if (depth == ContentFile::Depth::Full) {
        const qint64 readable = firstInteger(connection, readableChaptersSql());
        // A single chapter without its "zh" commentary makes the count one too low and rejects the
        // whole file.
        if (readable != tables::kChapterCount)
            return QStringLiteral("%1 of %2 chapters readable").arg(readable).arg(tables::kChapterCount);
    }
    return std::nullopt;
}

// Changing this key would make recordedVersion() find nothing in files stamped before.
const char *const kVersionKey = "content_version";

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
        // A file that is no database, or one that cannot be opened, is reported like any other
        // problem, so callers need no handler for standard exceptions.
        return QString::fromUtf8(e.what());
    }
}

void ContentFile::stamp(const QString &path, qint64 contentVersion)
{
    using tables::ContentMeta;
    SqliteConnection connection;
    connection.openExisting(path, SqliteConnection::Access::ReadWrite);
    // Takes the write lock at the start, so a competing writer shows up here and not halfway
    // through. It stands outside the try block because there is nothing to roll back if it fails.
    connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        // The version lives in the database header and is part of the transaction, so a rollback
        // undoes it as well. A version other than 0 is left alone.
        if (firstInteger(connection, QStringLiteral("PRAGMA user_version")) == 0)
            connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(tables::kSchemaVersion));
        connection.execute(ContentMeta.createStatement());
        // Deleting before inserting leaves one row for the key however often a file is stamped;
        // recordedVersion() accepts exactly one.
        connection.query(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(ContentMeta.quotedName(), ContentMeta.qualified("key")),
            {QString::fromLatin1(kVersionKey)});
        // The column list of an INSERT takes bare column names, hence quoteIdentifier() and not
        // qualified().
        connection.query(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                             .arg(ContentMeta.quotedName(), quoteIdentifier(QStringLiteral("key")),
                                  quoteIdentifier(QStringLiteral("value"))),
                         {QString::fromLatin1(kVersionKey), contentVersion});
        connection.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        connection.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
}

std::optional<qint64> ContentFile::recordedVersion(const QString &path)
{
    using tables::ContentMeta;
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    try {
        SqliteConnection connection;
        connection.openExisting(path, SqliteConnection::Access::ReadOnly);
        const SqlRows present =
            connection.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                             {QString::fromLatin1(ContentMeta.sqlName)});
        if (present.isEmpty())
            return std::nullopt;
        const SqlRows rows = connection.query(
            QStringLiteral("SELECT %1 AS v FROM %2 WHERE %3 = ?")
                .arg(ContentMeta.qualified("value"), ContentMeta.quotedName(), ContentMeta.qualified("key")),
            {QString::fromLatin1(kVersionKey)});
        // stamp() binds a 64-bit integer, so a value of another type, such as the text "12",
        // counts as no version and is not converted.
        if (rows.size() != 1 || rows.first().value(QStringLiteral("v")).typeId() != QMetaType::LongLong)
            return std::nullopt;
        return rows.first().value(QStringLiteral("v")).toLongLong();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

void ContentFile::settleJournals(const QString &path)
{
    if (QFileInfo(path).isFile()) {
        try {
            // The first read of a file with a hot journal rolls it back.
            SqliteConnection connection;
            connection.openExisting(path, SqliteConnection::Access::ReadWrite);
            // Opening alone does not read the database file; this query forces the read that
            // starts the recovery.
            connection.query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        } catch (const std::exception &) {
            // A file that cannot be read keeps nothing worth rolling back.
        }
    }
    // Must come after the recovery: deleting a hot journal first would leave a half-finished write
    // in the database for good. For "main.db" this removes "main.db-journal", "main.db-wal" and
    // "main.db-shm"; a name that does not exist is simply passed over.
    for (const char *suffix : kJournalSuffixes)
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace mirvale
