/*
 * Keeps the study in one SQLite file: opens, checks and upgrades it, and holds the bookmarks, the
 * results of highlight checks and the merging of imports. Queries go through connection(), which
 * opens the file on first use, after copying over an older bookmark store if there is no study
 * file yet. A file that proves damaged or foreign is renamed, and an empty one made in its place.
 * Imports and check results run inside inTransaction(), so they are stored whole or not at all.
 */
#include "features/study/data/study_store.h"
#include "core/diagnostics/log_categories.h"

#include "features/study/data/study_tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <QDebug>

#include <array>

namespace mirvale {

// Making the store only works out its path; no file is opened until the first query.
const Provider<StudyStore> studyStoreProvider{"studyStore", [](Container &) { return std::make_shared<StudyStore>(); }};

// Chapters count from 1 and the table from 0: chapter 2 reads index 1, which is 286. A chapter
// outside the table gives 0, so no verse number from 1 up fits it.
qint64 StudyStore::verseCount(qint64 chapter)
{
    static constexpr std::array<qint16, kMaxChapter> kVerses{
        7,  286, 200, 176, 120, 165, 206, 75, 129, 109, 123, 111, 43, 52,  99, 128, 111, 110, 98, 135, 112, 78, 118,
        64, 77,  227, 93,  88,  69,  60,  34, 30,  73,  54,  45,  83, 182, 88, 75,  85,  54,  53, 89,  59,  37, 35,
        38, 29,  18,  45,  60,  49,  62,  55, 78,  96,  29,  22,  24, 13,  14, 11,  11,  18,  12, 12,  30,  52, 52,
        44, 28,  28,  20,  56,  40,  31,  50, 40,  46,  42,  29,  19, 36,  25, 22,  17,  19,  26, 30,  20,  15, 21,
        11, 8,   8,   19,  5,   8,   8,   11, 11,  8,   3,   9,   5,  4,   7,  3,   6,   3,   5,  4,   5,   6};
    return chapter >= 1 && chapter <= kMaxChapter ? kVerses[size_t(chapter - 1)] : 0;
}

// An entry above 0 is put before the detail, as in "entry 3: bookmarks: not an object"; otherwise
// the message concerns the file as a whole.
StudyImportError::StudyImportError(Reason reason, const QString &detail, int entry)
    : std::runtime_error((entry > 0 ? QStringLiteral("entry %1: %2").arg(entry).arg(detail) : detail).toStdString())
    , m_reason(reason)
    , m_entry(entry)
{
}

StudyStore::StudyStore(QString path)
    : m_path(path.isEmpty() ? QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                  .filePath(QString::fromLatin1(kFileName))
                            : std::move(path))
{
}

// Looked for in the study file's own folder, so a store at another path does not pick up the
// bookmarks of the usual one.
QString StudyStore::legacyPath() const
{
    return QFileInfo(m_path).dir().filePath(QString::fromLatin1(kLegacyFileName));
}

namespace {

// A file that is not a store of this program's (foreign, damaged, or of a later version).
class NotOurStore : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// SQLite's answers that mean the file itself is bad, rather than busy or out of reach.
bool damaged(const DatabaseError &error)
{
    // The low byte of an extended code is its primary code: 267 is 256 + 11, and so counts as
    // corrupt.
    const int primary = error.extendedCode() & 0xff;
    return primary == 26 /* SQLITE_NOTADB */ || primary == 11 /* SQLITE_CORRUPT */;
}

qint64 pragma(SqliteConnection &db, const char *name)
{
    return db.query(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))).first().begin().value().toLongLong();
}

// Lists tables, indexes and whatever else the schema holds; an empty list means that nothing has
// been created in the file.
QStringList schemaNames(SqliteConnection &db)
{
    QStringList names;
    for (const SqlRow &row : db.query(QStringLiteral("SELECT \"name\" FROM \"sqlite_master\"")))
        names << row.value(QStringLiteral("name")).toString();
    return names;
}

// A small file: read through once, so damage shows now rather than as failing changes later.
void checkWhole(SqliteConnection &db)
{
    // A sound file answers with the single row "ok"; otherwise the rows describe what was found.
    const SqlRows check = db.query(QStringLiteral("PRAGMA quick_check"));
    if (check.size() != 1 || check.first().begin().value().toString() != QLatin1String("ok"))
        throw NotOurStore("damaged");
}

// The earlier version's bookmark store: marked as such, or made before files were marked.
bool isLegacyStudyStore(qint64 application, qint64 version, const QStringList &names)
{
    return (application == 0 || application == StudyStore::kLegacyApplicationId) && version == 1
        && names.contains(QLatin1String("bookmarks"));
}

QString asideName(const QString &path)
{
    return path + QStringLiteral(".broken-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
}

} // namespace

// Gives the open connection, or opens it with all that may take: making the folder, migrating,
// setting a bad file aside. An error that does not mean damage goes to the caller, and the next
// call tries again.
SqliteConnection &StudyStore::connection()
{
    if (m_connection.isOpen())
        return m_connection;
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Migrates only where nothing stands at the study file's path. exists() follows links and is
    // false for one whose target is gone, so the link itself is asked about as well.
    if (!QFileInfo::exists(m_path) && !QFileInfo(m_path).isSymLink() && legacyPath() != m_path
        && QFileInfo::exists(legacyPath()))
        migrateLegacy();
    // A bad file is moved away and the path opened a second time, now as a new file. A failure of
    // that second attempt is not caught, so this cannot loop.
    try {
        openOwn();
    } catch (const NotOurStore &e) {
        m_connection.close();
        setAside(m_path, QString::fromStdString(e.what()));
        openOwn();
    } catch (const DatabaseError &e) {
        m_connection.close();
        if (!damaged(e))
            throw; // busy, unwritable or gone: the file is left as it is
        setAside(m_path, QString::fromStdString(e.what()));
        openOwn();
    }
    return m_connection;
}

// Opens the file at m_path and leaves it at the current schema, or throws with the connection
// closed. It sets nothing aside itself, which lets migrateLegacy() use it on a copy.
void StudyStore::openOwn()
{
    m_connection.openExisting(m_path, SqliteConnection::Access::Create);
    try {
        // Another copy's write waits its turn rather than failing at once.
        m_connection.execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(kBusyTimeoutMs));
        checkWhole(m_connection);
        // The usual case: the file has both marks, so it is opened without taking the write lock.
        if (pragma(m_connection, "application_id") == kApplicationId
            && pragma(m_connection, "user_version") == kSchemaVersion) {
            addLaterColumns();
            return;
        }
        // Decided under the write lock, so two copies making the file at once agree.
        m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
        // Read again under the lock, since another copy may have made the file in between. Then
        // neither branch below applies and the transaction commits with nothing changed.
        const qint64 application = pragma(m_connection, "application_id");
        const qint64 version = pragma(m_connection, "user_version");
        const QStringList names = schemaNames(m_connection);
        // SQLite gives a new file 0 for both marks; the names are asked for as well, because an
        // unmarked file of another program also has zeros.
        const bool empty = application == 0 && version == 0 && names.isEmpty();
        if (empty || isLegacyStudyStore(application, version, names)) {
            // A new file, or the earlier bookmark store: what is there is kept, the rest added.
            for (const QString &statement : studySchema())
                m_connection.execute(statement);
            // Both marks live in the database header and belong to the transaction, so a crash
            // cannot leave a marked file without its tables.
            m_connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
            m_connection.execute(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        } else if (application != kApplicationId || version != kSchemaVersion) {
            throw NotOurStore(application == kApplicationId
                                  ? QStringLiteral("study schema version %1; this program reads version %2")
                                        .arg(version)
                                        .arg(kSchemaVersion)
                                        .toStdString()
                                  : std::string("not a study store of this program"));
        }
        // Committed first because addLaterColumns() begins a transaction of its own, and SQLite
        // does not nest them.
        m_connection.execute(QStringLiteral("COMMIT"));
        addLaterColumns();
    } catch (...) {
        m_connection.close(); // an open transaction ends with the connection
        throw;
    }
}

void StudyStore::addLaterColumns()
{
    // Columns added after files of this schema were first written: an earlier file gets them with
    // their defaults, and an earlier program still reads the file, as it names the columns it reads.
    const auto missing = [this] {
        for (const SqlRow &row : m_connection.query(QStringLiteral("PRAGMA table_info(\"highlights\")")))
            if (row.value(QStringLiteral("name")).toString() == QLatin1String("quote_gone"))
                return false;
        return true;
    };
    if (!missing())
        return;
    // The first look avoids the lock when there is nothing to do. The second is needed under it:
    // another copy may have added the column meanwhile, and adding it twice fails.
    m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
    if (missing())
        for (const QString &statement : studySchemaUpgrade())
            m_connection.execute(statement);
    m_connection.execute(QStringLiteral("COMMIT"));
}

// Builds the study file from the older bookmark store without changing its contents. A store that
// is damaged or not ours is set aside, and connection() then goes on to make an empty study file;
// any other failure is thrown on, to be tried again at the next open.
void StudyStore::migrateLegacy()
{
    const QString legacy = legacyPath();
    const QString copy = m_path + QStringLiteral(".migrating");
    // VACUUM INTO refuses a target that already has content, so a leftover copy would block each
    // later attempt.
    QFile::remove(copy); // an interrupted migration's copy; the bookmark file is still there
    QFile::remove(copy + QStringLiteral("-journal"));
    try {
        SqliteConnection old;
        old.openExisting(legacy, SqliteConnection::Access::ReadWrite); // a hot journal is rolled back
        old.execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(kBusyTimeoutMs));
        // Damage is turned into NotOurStore so that the handler below sets the file aside, while a
        // busy or unreachable file keeps its DatabaseError and stays where it is.
        try {
            checkWhole(old);
            if (!isLegacyStudyStore(pragma(old, "application_id"), pragma(old, "user_version"), schemaNames(old)))
                throw NotOurStore("not a bookmark store of this program");
        } catch (const DatabaseError &e) {
            if (!damaged(e))
                throw;
            throw NotOurStore(e.what());
        }
        // A consistent copy with the file's marks, made beside the study file and then put in its
        // place in one rename: the study file is either absent or whole.
        old.query(QStringLiteral("VACUUM INTO ?"), {copy});
        old.close();
        {
            // The copy is upgraded by openOwn() directly, not by connection(), which could migrate
            // or set aside in its turn. The scope ends this store before the copy is renamed.
            StudyStore upgraded(copy);
            upgraded.openOwn();
        }
        // QFile::rename() does not overwrite, so if a study file has appeared meanwhile this fails
        // and that file is kept.
        if (!QFile::rename(copy, m_path))
            throw DatabaseError(QStringLiteral("cannot put the migrated bookmarks in place at %1").arg(m_path));
        qInfo().noquote()
            << QStringLiteral("Bookmarks of %1 copied into %2; the file is kept as it was.").arg(legacy, m_path);
    } catch (const NotOurStore &e) {
        QFile::remove(copy);
        // Left as it is but out of the way, and said once; the study starts empty.
        setAside(legacy, QString::fromStdString(e.what()));
    } catch (...) {
        QFile::remove(copy);
        throw;
    }
}

// Renames the file and its companions and notes the new name for takeSetAside(). If the file
// cannot be renamed it throws, so no new store is opened over it.
void StudyStore::setAside(const QString &path, const QString &why)
{
    const QString aside = asideName(path);
    if (!QFile::rename(path, aside))
        throw DatabaseError(QStringLiteral("%1 cannot be used (%2) nor moved aside").arg(path, why));
    // A journal belongs to the file it was written for.
    for (const char *companion : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(path + QLatin1String(companion)))
            QFile::rename(path + QLatin1String(companion), aside + QLatin1String(companion));
    qCWarning(lcStudy).noquote()
        << QStringLiteral("%1 cannot be used (%2); moved it to %3 and started an empty store").arg(path, why, aside);
    m_setAside = aside;
}

// Hands out the name once, so that a caller reports it once. The reset is needed because an
// optional that was moved from still counts as holding a value.
std::optional<QString> StudyStore::takeSetAside()
{
    std::optional<QString> aside = std::move(m_setAside);
    m_setAside.reset();
    return aside;
}

// Runs the work under the write lock and commits its result, or undoes everything and passes the
// error on. The work must return a value, and must not call anything that begins a transaction.
template<typename F>
auto StudyStore::inTransaction(F &&work)
{
    // Fetched before BEGIN, so opening or migrating the file takes place outside this transaction.
    SqliteConnection &db = connection();
    db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        auto result = work();
        db.execute(QStringLiteral("COMMIT"));
        return result;
    } catch (...) {
        // A failing ROLLBACK is swallowed here, so the caller sees the error that stopped the work
        // and not the one from cleaning up.
        try {
            db.execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError &) {
            db.close(); // closing rolls back as well
        }
        throw;
    }
}

// Bookmarks.

QList<Bookmark> StudyStore::all()
{
    const SqlRows rows =
        connection().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"created_at\" DESC, \"id\" DESC")
                               .arg(kBookmarksTable.bareLabelledColumns(), kBookmarksTable.quotedName()));
    QList<Bookmark> list;
    list.reserve(rows.size());
    for (const SqlRow &row : rows)
        list << bookmarkOf(row);
    return list;
}

std::optional<Bookmark> StudyStore::findIn(qint64 chapter, qint64 from, qint64 to)
{
    const SqlRows rows = connection().query(
        QStringLiteral("SELECT %1 FROM %2 WHERE \"chapter_number\" = ? AND \"from_verse\" BETWEEN ? AND ? "
                       "ORDER BY \"from_verse\" LIMIT 1")
            .arg(kBookmarksTable.bareLabelledColumns(), kBookmarksTable.quotedName()),
        {chapter, from, to});
    if (rows.isEmpty())
        return std::nullopt;
    return bookmarkOf(rows.first());
}

// A bookmark that conflicts with a stored one is left out without an error. No row comes back
// then, so false means it was not added.
bool StudyStore::add(const Bookmark &bookmark)
{
    const SqlRows inserted = connection().query(
        QStringLiteral("INSERT INTO %1 (\"chapter_number\", \"from_verse\", \"to_verse\", \"subject\", \"created_at\") "
                       "VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING RETURNING \"id\"")
            .arg(kBookmarksTable.quotedName()),
        {bookmark.chapterNumber, bookmark.fromVerse, bookmark.toVerse, bookmark.subject,
         storedTime(bookmark.createdAt)});
    return !inserted.isEmpty();
}

int StudyStore::removeIn(qint64 chapter, qint64 from, qint64 to)
{
    const SqlRows removed = connection().query(
        QStringLiteral(
            "DELETE FROM %1 WHERE \"chapter_number\" = ? AND \"from_verse\" BETWEEN ? AND ? RETURNING \"id\"")
            .arg(kBookmarksTable.quotedName()),
        {chapter, from, to});
    return int(removed.size());
}

// Removes every bookmark that begins in the range, and adds the range only if there was none. With
// one at 2:3, toggling 2:1 to 2:5 removes it and returns false; toggling again adds 2:1 to 2:5 and
// returns true.
bool StudyStore::toggle(const Bookmark &range)
{
    if (removeIn(range.chapterNumber, range.fromVerse, range.toVerse) > 0)
        return false;
    add(range);
    return true;
}

void StudyStore::recordChecks(const QList<HighlightCheck> &checks, qint64 version)
{
    // A check with a start clears quote_gone and stores the new start. One without sets quote_gone
    // to 1, and coalesce() keeps the old start. updated_at is not touched, so checking does not
    // reorder the list.
    inTransaction([&] {
        for (const HighlightCheck &check : checks)
            connection().query(
                QStringLiteral("UPDATE %1 SET \"quote_gone\" = ?, \"start\" = coalesce(?, \"start\"), "
                               "\"checked_version\" = ? WHERE \"id\" = ?")
                    .arg(kHighlightsTable.quotedName()),
                {check.start ? 0 : 1, check.start ? QVariant(*check.start) : QVariant(), version, check.id});
        return 0;
    });
}

int StudyStore::importFrom(const QString &filePath, ImportCounts *counts)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw StudyImportError(StudyImportError::Reason::Unreadable,
                               QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString()));
    if (file.size() > kMaxImportBytes)
        throw StudyImportError(StudyImportError::Reason::NotBookmarks,
                               QStringLiteral("%1 is too large for a study file").arg(filePath));
    // The read is capped as well, so a file that has grown since its size was asked is not taken
    // in whole. Parsing ends before merge() takes the write lock.
    return merge(parse(file.read(kMaxImportBytes + 1)), counts);
}

// Adds what is missing and returns how many entries are new. One failure undoes the whole import.
int StudyStore::merge(const StudyContents &contents, ImportCounts *counts)
{
    const ImportCounts added = inTransaction([&] {
        ImportCounts made;
        for (const Bookmark &bookmark : contents.bookmarks)
            made.bookmarks += add(bookmark) ? 1 : 0;
        for (const Note &note : contents.notes) {
            const std::optional<Note> there = noteIn(note.chapterNumber, note.fromVerse, note.fromVerse);
            // The later change wins, and a tie keeps the stored note. Against a note changed at
            // 10:00, one from 09:00 is ignored and one from 11:00 replaces it, but a replacement
            // is not counted as added.
            if (!there || there->updatedAt < note.updatedAt) {
                saveNote(note);
                made.notes += there ? 0 : 1;
            }
        }
        // The table is asked for each highlight in turn, so rows added earlier in this loop are
        // seen too.
        for (const Highlight &highlight : contents.highlights)
            if (!hasHighlight(connection(), highlight)) {
                addHighlight(highlight);
                ++made.highlights;
            }
        return made;
    });
    // Filled in after the commit, so a failed import leaves the caller's counts as they were.
    if (counts)
        *counts = added;
    return added.bookmarks + added.notes + added.highlights;
}

} // namespace mirvale
