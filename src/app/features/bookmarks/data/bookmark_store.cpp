/*
 * Keeps bookmarks in a small SQLite file and moves them to and from JSON files. Each database
 * operation goes through connection(), which opens the file on first use, checks that it belongs
 * to this program, and replaces a damaged or foreign one with an empty store after renaming it. A
 * unique index on chapter and first verse holds one bookmark per place, and add, toggle and import
 * build on it. An import is read and checked completely before addAll writes it in one
 * transaction, so a bad entry leaves the store as it was.
 */
#include "features/bookmarks/data/bookmark_store.h"

#include "core/services/table_descriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include <QDebug>

#include <array>
#include <cmath>

namespace mirvale {

// Creating the store touches no file; the database is opened by the first operation that needs it.
const Provider<BookmarkStore> bookmarkStoreProvider{"bookmarkStoreProvider",
                                                    [](Container &) { return std::make_shared<BookmarkStore>(); }};

namespace {

// readRow takes the values in this order, so a column added or moved here must be added or moved
// there too.
constexpr ColumnDescriptor kBookmarksColumns[] = {
    {"id", "id", ColumnType::Integer},
    {"chapter_number", "chapterNumber", ColumnType::Integer},
    {"from_verse", "fromVerse", ColumnType::Integer},
    {"to_verse", "toVerse", ColumnType::Integer},
    {"subject", "subject", ColumnType::Text},
    {"created_at", "createdAt", ColumnType::DateTime},
};
const TableDescriptor kBookmarks{"bookmarks", "bookmarks", kBookmarksColumns};

// UTC with a fixed width makes the order of the texts the order of the times, which the sorting in
// all() needs.
QString storedTime(const QDateTime &time) { return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")); }

Bookmark readRow(const SqlRow &row)
{
    // The reader hands out one column per call, so the id has to be read even though it is not
    // kept.
    RowReader reader(kBookmarks, row);
    (void)reader.integer(); // id: only the order of equal times
    Bookmark bookmark;
    bookmark.chapterNumber = reader.integer();
    bookmark.fromVerse = reader.integer();
    bookmark.toVerse = reader.integer();
    bookmark.subject = reader.text();
    bookmark.createdAt = reader.dateTime().toUTC();
    return bookmark;
}

// A whole number within [low, high] or nothing: JSON numbers are doubles.
std::optional<qint64> wholeNumber(const QJsonValue &value, qint64 low, qint64 high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // Checked before the cast, since converting a double outside the integer's range is undefined.
    // 2.5 differs from its floor and is refused, while 2.0 passes as 2.
    if (!std::isfinite(d) || d != std::floor(d) || d < double(low) || d > double(high))
        return std::nullopt;
    return qint64(d);
}

using Reason = BookmarkImportError::Reason;

// Each number sets the limits of the next: chapter 2 has 286 verses, so fromVerse may be 1 to 286,
// and with fromVerse 255 toVerse may be 255 to 286. The position counts from 1 and ends up in the
// error message.
Bookmark parseEntry(const QJsonValue &value, int position)
{
    const auto bad = [position](const QString &why) { return BookmarkImportError(Reason::BadEntry, why, position); };
    if (!value.isObject())
        throw bad(QStringLiteral("not an object"));
    const QJsonObject entry = value.toObject();
    const std::optional<qint64> chapter =
        wholeNumber(entry.value(QLatin1String("chapter")), 1, BookmarkStore::kMaxChapter);
    if (!chapter)
        throw bad(QStringLiteral("no chapter number from 1 to %1").arg(BookmarkStore::kMaxChapter));
    const qint64 verses = BookmarkStore::verseCount(*chapter);
    const std::optional<qint64> from = wholeNumber(entry.value(QLatin1String("fromVerse")), 1, verses);
    if (!from)
        throw bad(QStringLiteral("no first verse from 1 to %1").arg(verses));
    const std::optional<qint64> to = wholeNumber(entry.value(QLatin1String("toVerse")), *from, verses);
    if (!to)
        throw bad(QStringLiteral("no last verse from the first to %1").arg(verses));
    // Subject and creation time are optional: without them the subject is empty and the time is
    // that of the import. A value that is present but wrong still fails the entry.
    Bookmark bookmark{*chapter, *from, *to, {}, QDateTime::currentDateTimeUtc()};
    if (const QJsonValue subject = entry.value(QLatin1String("subject")); !subject.isUndefined()) {
        if (!subject.isString() || subject.toString().size() > BookmarkStore::kMaxSubjectLength)
            throw bad(QStringLiteral("the subject is not a text of at most %1 characters")
                          .arg(BookmarkStore::kMaxSubjectLength));
        bookmark.subject = subject.toString();
    }
    if (const QJsonValue created = entry.value(QLatin1String("createdAt")); !created.isUndefined()) {
        // A value that is no text and a text that is no date take the same way out, so the caller
        // sees only BookmarkImportError.
        try {
            if (!created.isString())
                throw RowMappingError(QStringLiteral("not a text"));
            bookmark.createdAt = parseStoredDateTime(created.toString()).toUTC();
        } catch (const RowMappingError &) {
            throw bad(QStringLiteral("createdAt is not a date-time"));
        }
    }
    return bookmark;
}

} // namespace

// Gives 0 for a chapter out of range, which leaves no valid verse number. Chapter 1 is at index 0
// and has 7 verses.
qint64 BookmarkStore::verseCount(qint64 chapter)
{
    static constexpr std::array<qint16, kMaxChapter> kVerses{
        7,  286, 200, 176, 120, 165, 206, 75, 129, 109, 123, 111, 43, 52,  99, 128, 111, 110, 98, 135, 112, 78, 118,
        64, 77,  227, 93,  88,  69,  60,  34, 30,  73,  54,  45,  83, 182, 88, 75,  85,  54,  53, 89,  59,  37, 35,
        38, 29,  18,  45,  60,  49,  62,  55, 78,  96,  29,  22,  24, 13,  14, 11,  11,  18,  12, 12,  30,  52, 52,
        44, 28,  28,  20,  56,  40,  31,  50, 40,  46,  42,  29,  19, 36,  25, 22,  17,  19,  26, 30,  20,  15, 21,
        11, 8,   8,   19,  5,   8,   8,   11, 11,  8,   3,   9,   5,  4,   7,  3,   6,   3,   5,  4,   5,   6};
    return chapter >= 1 && chapter <= kMaxChapter ? kVerses[size_t(chapter - 1)] : 0;
}

// A positive entry number is put before the detail, as in "bookmark 3: not an object"; other
// values mean that the error concerns the whole file.
BookmarkImportError::BookmarkImportError(Reason reason, const QString &detail, int entry)
    : std::runtime_error((entry > 0 ? QStringLiteral("bookmark %1: %2").arg(entry).arg(detail) : detail).toStdString())
    , m_reason(reason)
    , m_entry(entry)
{
}

// An empty path selects the default file in the application's data directory.
BookmarkStore::BookmarkStore(QString path)
    : m_path(path.isEmpty() ? QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                  .filePath(QString::fromLatin1(kFileName))
                            : std::move(path))
{
}

namespace {

// A file that is not a bookmark store of this program's (foreign, damaged, or of a later version).
class NotOurStore : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// SQLite's answers that mean the file itself is bad, rather than busy or out of reach.
bool damaged(const DatabaseError &error)
{
    // SQLite keeps the primary code in the low byte of an extended one: 779, a corrupt index, is
    // 11 + 3 * 256 and gives 11.
    const int primary = error.extendedCode() & 0xff;
    return primary == 26 /* SQLITE_NOTADB */ || primary == 11 /* SQLITE_CORRUPT */;
}

qint64 pragma(SqliteConnection &db, const char *name)
{
    return db.query(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))).first().begin().value().toLongLong();
}

// Lists tables and indexes alike, so an empty result means that nothing has been created in the
// file.
QStringList schemaNames(SqliteConnection &db)
{
    QStringList names;
    for (const SqlRow &row : db.query(QStringLiteral("SELECT \"name\" FROM \"sqlite_master\"")))
        names << row.value(QStringLiteral("name")).toString();
    return names;
}

} // namespace

// Opens the store on the first call and returns the same connection while it stays open. A file
// that is not usable as a store is renamed and a new one is made, once: if the second openOwn
// fails too, its error goes to the caller.
SqliteConnection &BookmarkStore::connection()
{
    if (m_connection.isOpen())
        return m_connection;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    try {
        openOwn();
    } catch (const NotOurStore &e) {
        // Closed before the rename, since some systems refuse to rename a file that is open.
        m_connection.close();
        setAside(QString::fromStdString(e.what()));
        openOwn();
    } catch (const DatabaseError &e) {
        m_connection.close();
        if (!damaged(e))
            throw; // busy, unwritable or gone: the file is left as it is
        setAside(QString::fromStdString(e.what()));
        openOwn();
    }
    return m_connection;
}

// Leaves an open connection to a file with the right marks, or closes it and throws: NotOurStore
// for a file that fails the check or carries other marks, DatabaseError for SQLite's own failures.
// connection() decides by that type whether to move the file.
void BookmarkStore::openOwn()
{
    m_connection.openExisting(m_path, SqliteConnection::Access::Create);
    try {
        // Another copy's write waits its turn rather than failing at once.
        m_connection.execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(kBusyTimeoutMs));
        // A small file: read through once, so damage shows now rather than as failing changes later.
        const SqlRows check = m_connection.query(QStringLiteral("PRAGMA quick_check"));
        // A sound file answers with exactly one row, "ok"; anything else lists problems.
        if (check.size() != 1 || check.first().begin().value().toString() != QLatin1String("ok"))
            throw NotOurStore("damaged");
        // The usual case ends here without taking the write lock.
        if (pragma(m_connection, "application_id") == kApplicationId
            && pragma(m_connection, "user_version") == kSchemaVersion)
            return;
        // Decided under the write lock, so two copies making the file at once agree.
        m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
        // Read again under the lock: another copy may have set up the file since the first look.
        // If so, both marks now fit, none of the branches applies, and the commit ends a
        // transaction that changed nothing.
        const qint64 application = pragma(m_connection, "application_id");
        const qint64 version = pragma(m_connection, "user_version");
        const QStringList names = schemaNames(m_connection);
        // Only a file with no marks and no schema is taken as new, so tables of another program
        // are never added to.
        if (application == 0 && version == 0 && names.isEmpty()) {
            m_connection.execute(kBookmarks.createStatement());
            // One bookmark per place; an import relies on it to skip what is there.
            m_connection.execute(
                QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"bookmarks_place\" ON \"bookmarks\" "
                               "(\"chapter_number\", \"from_verse\")"));
            // Both marks are stored in the database header and are part of the transaction, so
            // they appear together with the table or not at all.
            m_connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
            m_connection.execute(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        } else if (application == 0 && version == kSchemaVersion && names.contains(QLatin1String("bookmarks"))) {
            // Made before the store marked its files.
            m_connection.execute(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId));
        } else if (application != kApplicationId || version != kSchemaVersion) {
            throw NotOurStore(application == kApplicationId
                                  ? QStringLiteral("bookmark schema version %1; this program reads version %2")
                                        .arg(version)
                                        .arg(kSchemaVersion)
                                        .toStdString()
                                  : std::string("not a bookmark store of this program"));
        }
        m_connection.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        m_connection.close(); // an open transaction ends with the connection
        throw;
    }
}

// Renames the store's file so that openOwn can create a fresh one at the same path. The connection
// must be closed by then. The old data is kept under the new name, which takeSetAside reports.
void BookmarkStore::setAside(const QString &why)
{
    const QString aside = m_path + QStringLiteral(".broken-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    // If the file cannot be moved, it stays in place and the error ends the attempt to open the
    // store.
    if (!QFile::rename(m_path, aside))
        throw DatabaseError(QStringLiteral("%1 cannot be used (%2) nor moved aside").arg(m_path, why));
    // A journal belongs to the file it was written for.
    for (const char *companion : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(m_path + QLatin1String(companion)))
            QFile::rename(m_path + QLatin1String(companion), aside + QLatin1String(companion));
    qWarning().noquote()
        << QStringLiteral("%1 cannot be used (%2); moved it to %3 and started an empty store").arg(m_path, why, aside);
    m_setAside = aside;
}

// Reports a replaced file once; later calls give nothing until another file is set aside. Since
// the store opens on first use, there is nothing to report before an operation has run.
std::optional<QString> BookmarkStore::takeSetAside()
{
    std::optional<QString> aside = std::move(m_setAside);
    // A moved-from optional still holds a value, so it has to be emptied explicitly.
    m_setAside.reset();
    return aside;
}

// Newest first; for equal times the later insertion, with the higher id, comes first.
QList<Bookmark> BookmarkStore::all()
{
    const SqlRows rows =
        connection().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"created_at\" DESC, \"id\" DESC")
                               .arg(kBookmarks.bareLabelledColumns(), kBookmarks.quotedName()));
    QList<Bookmark> list;
    list.reserve(rows.size());
    for (const SqlRow &row : rows)
        list << readRow(row);
    return list;
}

// Only a bookmark's first verse counts, and the lowest one wins: with bookmarks at 2:255 and
// 2:257, the range 2:255 to 2:257 gives the one at 255.
std::optional<Bookmark> BookmarkStore::findIn(qint64 chapter, qint64 from, qint64 to)
{
    const SqlRows rows = connection().query(
        QStringLiteral("SELECT %1 FROM %2 WHERE \"chapter_number\" = ? AND \"from_verse\" BETWEEN ? AND ? "
                       "ORDER BY \"from_verse\" LIMIT 1")
            .arg(kBookmarks.bareLabelledColumns(), kBookmarks.quotedName()),
        {chapter, from, to});
    if (rows.isEmpty())
        return std::nullopt;
    return readRow(rows.first());
}

// False when the place is already taken; the stored bookmark then keeps its own last verse,
// subject and time. RETURNING gives a row only for an actual insert, which is how the two cases
// are told apart.
bool BookmarkStore::add(const Bookmark &bookmark)
{
    const SqlRows inserted = connection().query(
        QStringLiteral("INSERT INTO %1 (\"chapter_number\", \"from_verse\", \"to_verse\", \"subject\", \"created_at\") "
                       "VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING RETURNING \"id\"")
            .arg(kBookmarks.quotedName()),
        {bookmark.chapterNumber, bookmark.fromVerse, bookmark.toVerse, bookmark.subject,
         storedTime(bookmark.createdAt)});
    return !inserted.isEmpty();
}

// Removes every bookmark whose first verse lies in the range, which may be several. RETURNING
// gives one row for each, so the row count is the number removed.
int BookmarkStore::removeIn(qint64 chapter, qint64 from, qint64 to)
{
    const SqlRows removed = connection().query(
        QStringLiteral(
            "DELETE FROM %1 WHERE \"chapter_number\" = ? AND \"from_verse\" BETWEEN ? AND ? RETURNING \"id\"")
            .arg(kBookmarks.quotedName()),
        {chapter, from, to});
    return int(removed.size());
}

// Returns whether the range is bookmarked afterwards. Any bookmark starting inside the range
// counts as set: with one at 2:256, toggling 2:255 to 2:257 removes it and adds nothing.
bool BookmarkStore::toggle(const Bookmark &range)
{
    if (removeIn(range.chapterNumber, range.fromVerse, range.toVerse) > 0)
        return false;
    // The result is not needed: if another copy took the place in the meantime, the range is
    // bookmarked all the same.
    add(range);
    return true;
}

namespace {
// The keys and the time format must stay those that parse and parseEntry read, or exported files
// could not be imported again.
QByteArray documentOf(const QList<Bookmark> &bookmarks)
{
    QJsonArray entries;
    for (const Bookmark &b : bookmarks)
        entries.append(QJsonObject{{QStringLiteral("chapter"), b.chapterNumber},
                                   {QStringLiteral("fromVerse"), b.fromVerse},
                                   {QStringLiteral("toVerse"), b.toVerse},
                                   {QStringLiteral("subject"), b.subject},
                                   {QStringLiteral("createdAt"), storedTime(b.createdAt)}});
    const QJsonObject document{{QStringLiteral("format"), QString::fromLatin1(BookmarkStore::kFormat)},
                               {QStringLiteral("version"), BookmarkStore::kFormatVersion},
                               {QStringLiteral("bookmarks"), entries}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
} // namespace

QByteArray BookmarkStore::exportJson() { return documentOf(all()); }

int BookmarkStore::exportTo(const QString &filePath)
{
    // Read once, so that the returned count is the number of bookmarks in the file.
    const QList<Bookmark> bookmarks = all();
    const QByteArray json = documentOf(bookmarks);
    QSaveFile file(filePath);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // export leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("cannot write %1: %2").arg(filePath, file.errorString()).toStdString());
    return int(bookmarks.size());
}

// Accepts the whole document or throws at the first fault; the database is not touched. The checks
// go from the outside in, so the reason given is the outermost one.
QList<Bookmark> BookmarkStore::parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw BookmarkImportError(Reason::NotBookmarks, QStringLiteral("not JSON: ") + error.errorString());
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QLatin1String("format")).toString() != QLatin1String(kFormat))
        throw BookmarkImportError(Reason::NotBookmarks, QStringLiteral("not a bookmarks file"));
    // With equal bounds only that one number passes. A missing, fractional or textual version
    // gives no value, which also compares as unequal.
    if (wholeNumber(root.value(QLatin1String("version")), kFormatVersion, kFormatVersion) != kFormatVersion)
        throw BookmarkImportError(Reason::NotBookmarks, QStringLiteral("a bookmarks file of another version"));
    const QJsonValue entries = root.value(QLatin1String("bookmarks"));
    if (!entries.isArray())
        throw BookmarkImportError(Reason::NotBookmarks, QStringLiteral("no list of bookmarks"));
    const QJsonArray array = entries.toArray();
    // Checked before any entry is parsed, so an oversized list costs no further work.
    if (array.size() > kMaxImportEntries)
        throw BookmarkImportError(
            Reason::TooMany, QStringLiteral("%1 bookmarks, more than %2").arg(array.size()).arg(kMaxImportEntries));
    QList<Bookmark> list;
    QSet<qint64> places;
    for (qsizetype i = 0; i < array.size(); ++i) {
        Bookmark bookmark = parseEntry(array.at(i), int(i + 1));
        // Unique per place, because no chapter has 1000 verses: 2:255 becomes 2255 and 3:1 becomes
        // 3001. Of several entries for one place the first is kept, but the others must still be
        // valid.
        const qint64 place = bookmark.chapterNumber * 1000 + bookmark.fromVerse;
        if (!places.contains(place)) {
            places.insert(place);
            list << std::move(bookmark);
        }
    }
    return list;
}

// Adds all the bookmarks or, on an error, none, and returns how many were new; places already
// taken are skipped and not counted. It starts its own transaction, so it must not be called
// inside another, which SQLite refuses.
int BookmarkStore::addAll(const QList<Bookmark> &bookmarks)
{
    SqliteConnection &db = connection();
    db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    int added = 0;
    try {
        for (const Bookmark &bookmark : bookmarks)
            added += add(bookmark) ? 1 : 0;
        db.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        // A failing rollback is caught here so that the bare throw below still passes on the error
        // that stopped the import.
        try {
            db.execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError &) {
            db.close(); // closing rolls back as well
        }
        throw;
    }
    return added;
}

// The file is parsed in full before addAll opens the store, so a refused file changes nothing.
int BookmarkStore::importFrom(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw BookmarkImportError(Reason::Unreadable,
                                  QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString()));
    if (file.size() > kMaxImportBytes)
        throw BookmarkImportError(Reason::NotBookmarks,
                                  QStringLiteral("%1 is too large for a bookmarks file").arg(filePath));
    // The read has its own limit, because the file may grow after its size was checked.
    return addAll(parse(file.read(kMaxImportBytes + 1)));
}

} // namespace mirvale
