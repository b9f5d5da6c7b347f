/*
 * Builds SQLite content files for tests through the plain C API. The constructor replaces any file
 * at the path, creates the tables if asked and sets the version; the two fill methods then insert
 * linked rows through exec(), which turns an SQL error into an exception.
 */
#include "support/fixture_database.h"

#include "core/services/database_tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <stdexcept>

FixtureDatabase::FixtureDatabase(const QString &path, bool withTables, int userVersion)
    : m_path(path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Without this, tables left from an earlier run would make the CREATE statements fail.
    QFile::remove(path);
    if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK)
        throw std::runtime_error("cannot create fixture database");
    if (withTables) {
        for (const auto *table : mirvale::tables::kAll)
            exec(table->createStatement());
    }
    exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
}

FixtureDatabase::~FixtureDatabase() { close(); }

void FixtureDatabase::exec(const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message =
            std::string("fixture SQL failed: ") + (error ? error : "") + " in " + sql.toStdString();
        // The text was copied into `message` first; sqlite3_free accepts null.
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

void FixtureDatabase::addMinimalContent(const QString &label)
{
    const QString time = QLatin1String(kTime);
    // `label` goes inside a quoted SQL literal, so a single quote in it must come doubled.
    exec(QStringLiteral("INSERT INTO languages VALUES (1, '%1', 'zh', '%2', '%2')").arg(label, time));
    exec(QStringLiteral("INSERT INTO suras VALUES (1, 'الفاتحة', 'x', 7, 'Meccan', 1, 1, '%1', '%1')").arg(time));
    exec(QStringLiteral("INSERT INTO ayas VALUES (1, 1, 'بسم', 'بسم', 1, 1, '%1', '%1')").arg(time));
}

void FixtureDatabase::addEveryChapter(const QString &label)
{
    const QString time = QLatin1String(kTime);
    // Yields 1 to 114. A WITH clause lasts for one statement, so it is put before each INSERT.
    const QString chapters =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 114) ");
    exec(QStringLiteral("INSERT INTO languages VALUES (1, '%1', 'zh', '%2', '%2')").arg(label, time));
    exec(chapters
         + QStringLiteral("INSERT INTO suras SELECT i, 'sura ' || i, 'x', 1, 'Meccan', i, 1, '%1', '%1' FROM n")
               .arg(time));
    // Row ids equal the chapter number, so chapter 5 has introduction 5 and range 5.
    exec(chapters
         + QStringLiteral("INSERT INTO introductions SELECT i, 1, i, 'title ' || i, 'intro', '%1', '%1' FROM n")
               .arg(time));
    exec(chapters + QStringLiteral("INSERT INTO ranges SELECT i, i, 1, 1, '%1', '%1' FROM n").arg(time));
    exec(chapters
         + QStringLiteral("INSERT INTO language_range SELECT i, 1, i, 'subject', 'translation', 'meaning', "
                          "'explanation', '%1', '%1' FROM n")
               .arg(time));
    exec(chapters
         + QStringLiteral("INSERT INTO ayas SELECT i, 1, 'verse', 'verse', i, i, '%1', '%1' FROM n").arg(time));
}

void FixtureDatabase::close()
{
    // Resetting the pointer lets the destructor follow an explicit close().
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}
