#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantHash>

#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace mirvale {

using SqlRow = QVariantHash;
using SqlRows = QList<SqlRow>;

// An SQLite error, with its extended result code (0 when the fault is the program's own check).
class DatabaseError : public std::runtime_error
{
public:
    DatabaseError(const QString &message, int extendedCode = 0);
    [[nodiscard]] int extendedCode() const { return m_extendedCode; }

private:
    int m_extendedCode;
};

// One SQLite connection. Not thread-safe: DatabaseService uses it from its worker thread only.
class SqliteConnection
{
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection &) = delete;
    SqliteConnection &operator=(const SqliteConnection &) = delete;

    // Create: read-write, and a missing file is created empty.
    enum class Access { ReadOnly, ReadWrite, Create };

    // Opens an existing file (a missing one is an error, never created empty) with extended result
    // codes, then brings the schema in line: user_version 0 gets the missing tables and the schema
    // version; another foreign version fails.
    void open(const QString &path);
    // Opens an existing file as it is, without touching its schema.
    void openExisting(const QString &path, Access access);

    [[nodiscard]] bool isOpen() const { return m_db != nullptr; }
    void close();

    // Runs one statement with every value bound; rows map column labels to values.
    SqlRows query(const QString &sql, const QVariantList &values = {});
    void execute(const QString &sql) { query(sql); }

    // For statements prepared once and stepped row by row (the search index); null when closed.
    [[nodiscard]] sqlite3 *handle() const { return m_db; }

private:
    [[noreturn]] void fail(const QString &what, int code) const;
    void ensureSchema();
    // Statements kept prepared at most; beyond, they are all made again as they come.
    static constexpr qsizetype kKeptStatements = 64;
    // The statement of this SQL, prepared on its first run and kept for the next ones.
    sqlite3_stmt *prepared(const QString &sql);

    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
};

} // namespace mirvale
