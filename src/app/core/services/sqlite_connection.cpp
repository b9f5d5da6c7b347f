/*
 * Opens an SQLite database, keeps its prepared statements and turns result rows into Qt values,
 * with failures thrown as DatabaseError. open() goes through openExisting() and then
 * ensureSchema(), which already uses query() on the new connection. query() takes its statement
 * from prepared(), binds, steps and copies the rows out. The statements belong to the connection
 * and are finalized before it is closed.
 */
#include "core/services/sqlite_connection.h"

#include "core/services/database_tables.h"

#include <sqlite3.h>

#include <memory>

namespace mirvale {

DatabaseError::DatabaseError(const QString &message, int extendedCode)
    : std::runtime_error(message.toStdString())
    , m_extendedCode(extendedCode)
{
}

SqliteConnection::~SqliteConnection() { close(); }

// Can be called repeatedly, as it leaves no statement and no handle behind. Statements go first:
// sqlite3_close_v2 keeps a connection alive while any of its statements remains.
void SqliteConnection::close()
{
    for (sqlite3_stmt *statement : std::as_const(m_statements))
        sqlite3_finalize(statement);
    m_statements.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SqliteConnection::fail(const QString &what, int code) const
{
    // The connection's own message says more than the code's general text, but it has to be read
    // before a later call on the connection replaces it. Without a handle only the code is left to
    // explain the error.
    const QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
    throw DatabaseError(QStringLiteral("%1: %2 (code %3)").arg(what, detail).arg(code), code);
}

void SqliteConnection::openExisting(const QString &path, Access access)
{
    close();
    sqlite3 *db = nullptr;
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY
        : access == Access::Create               ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                 : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    // SQLite usually gives a handle even when opening fails, so it is kept before rc is checked:
    // fail() reads the message from it and close() releases it. It is null when SQLite could not
    // allocate one.
    m_db = db;
    if (m_db)
        sqlite3_extended_result_codes(m_db, 1);
    if (rc != SQLITE_OK) {
        const QString message = QStringLiteral("cannot open %1").arg(path);
        // The order matters: closing first would lose the message that fail() takes from the
        // handle.
        try {
            fail(message, rc);
        } catch (...) {
            close();
            throw;
        }
    }
}

void SqliteConnection::open(const QString &path)
{
    openExisting(path, Access::ReadWrite);
    try {
        ensureSchema();
    } catch (...) {
        // A database whose schema does not fit is not left open, so isOpen() is false after a
        // failure.
        close();
        throw;
    }
}

void SqliteConnection::ensureSchema()
{
    const qint64 version = query(QStringLiteral("PRAGMA user_version")).first().begin().value().toLongLong();
    if (version == tables::kSchemaVersion)
        return;
    if (version != 0)
        throw DatabaseError(QStringLiteral("the content database has schema version %1; this program reads "
                                           "version %2 and has no migration")
                                .arg(version)
                                .arg(tables::kSchemaVersion));
    // Tables and version number are committed together. If a statement fails halfway, the version
    // stays 0 and the next open() starts from the same state.
    execute(QStringLiteral("BEGIN"));
    try {
        for (const TableDescriptor *table : tables::kAll)
            execute(table->createStatement());
        execute(QStringLiteral("PRAGMA user_version = %1").arg(tables::kSchemaVersion));
        execute(QStringLiteral("COMMIT"));
    } catch (...) {
        // Called directly and its result ignored, as execute() could throw here and hide the error
        // that led to the rollback.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// The returned statement stays owned by m_statements and may be finalized when a later call clears
// the set, so it is not to be kept across queries. SQLite compiles just the first statement of a
// text, so several have to be run one by one.
sqlite3_stmt *SqliteConnection::prepared(const QString &sql)
{
    if (sqlite3_stmt *kept = m_statements.value(sql))
        return kept;
    sqlite3_stmt *raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (const int rc =
            sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        rc != SQLITE_OK)
        fail(QStringLiteral("cannot prepare \"%1\"").arg(sql), rc);
    // A bounded set: statements made from changing SQL (a page's list of ids) do not pile up.
    if (m_statements.size() >= kKeptStatements) {
        // At 64 kept statements all are dropped, and the new one starts the next set. It was
        // prepared beforehand, so SQL that fails to compile costs none of the kept ones.
        for (sqlite3_stmt *statement : std::as_const(m_statements))
            sqlite3_finalize(statement);
        m_statements.clear();
    }
    m_statements.insert(sql, raw);
    return raw;
}

SqlRows SqliteConnection::query(const QString &sql, const QVariantList &values)
{
    if (!m_db)
        throw DatabaseError(QStringLiteral("the database is not open"));
    sqlite3_stmt *raw = prepared(sql);
    // Ready for its next run however this one ends.
    const auto ready = [](sqlite3_stmt *statement) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return 0;
    };
    // Set up before the first bind, so that a throw from binding or stepping also resets the
    // statement. One left in mid-step would keep its read transaction open.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> stmt(raw, ready);

    // SQLite counts parameters from 1, so values[0] goes to parameter 1. Parameters beyond the
    // list are NULL, as the previous run's bindings were cleared.
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values[i];
        int rc = SQLITE_OK;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr: rc = sqlite3_bind_null(raw, i + 1); break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool: rc = sqlite3_bind_int64(raw, i + 1, v.toLongLong()); break;
        case QMetaType::Double: rc = sqlite3_bind_double(raw, i + 1, v.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the local
            // bytes are gone before the statement is stepped.
            rc = sqlite3_bind_blob64(raw, i + 1, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = v.toString().toUtf8();
            rc = sqlite3_bind_text64(raw, i + 1, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        }
        }
        if (rc != SQLITE_OK)
            fail(QStringLiteral("cannot bind value %1").arg(i + 1), rc);
    }

    const int columns = sqlite3_column_count(raw);
    QStringList labels;
    labels.reserve(columns);
    for (int c = 0; c < columns; ++c)
        labels << QString::fromUtf8(sqlite3_column_name(raw, c));

    SqlRows rows;
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW)
            fail(QStringLiteral("cannot run \"%1\"").arg(sql), rc);
        SqlRow row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            QVariant value;
            switch (sqlite3_column_type(raw, c)) {
            case SQLITE_INTEGER: value = qint64(sqlite3_column_int64(raw, c)); break;
            case SQLITE_FLOAT: value = sqlite3_column_double(raw, c); break;
            case SQLITE_TEXT:
                // The length is passed along, so that text with a zero character inside is not cut
                // short.
                value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, c)),
                                          sqlite3_column_bytes(raw, c));
                break;
            case SQLITE_BLOB:
                value =
                    QByteArray(static_cast<const char *>(sqlite3_column_blob(raw, c)), sqlite3_column_bytes(raw, c));
                break;
            default: break; // NULL stays an invalid QVariant
            }
            // Columns with the same label overwrite each other and the last one stays, so a join
            // needs distinct aliases.
            row.insert(labels[c], value);
        }
        rows.append(std::move(row));
    }
    // The rows are copies held in memory in full, so they remain valid after the statement is
    // reset on return.
    return rows;
}

} // namespace mirvale
