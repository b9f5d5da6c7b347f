/*
 * Keeps bookmarks in an SQLite table and carries them to and from a JSON file. Every database
 * operation goes through connection(), which opens the file and creates the schema when first
 * needed, so constructing a store touches no disk. Rows come back through readRow(), whose reads
 * follow the order of the column table. An import runs in two stages: parse() checks the whole
 * document without touching the database, then addAll() inserts the result in one transaction. The
 * unique index on chapter and first verse lets add() pass over places already taken.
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
#include <QStandardPaths>

#include <cmath>

namespace mirvale {

const Provider<BookmarkStore> bookmarkStoreProvider{"bookmarkStoreProvider",
                                                    [](Container &) { return std::make_shared<BookmarkStore>(); }};

namespace {

// readRow() reads the values in this order and without naming them, so a column added or moved
// here has to be added or moved there too.
constexpr ColumnDescriptor kBookmarksColumns[] = {
    {"id", "id", ColumnType::Integer},
    {"chapter_number", "chapterNumber", ColumnType::Integer},
    {"from_verse", "fromVerse", ColumnType::Integer},
    {"to_verse", "toVerse", ColumnType::Integer},
    {"subject", "subject", ColumnType::Text},
    {"created_at", "createdAt", ColumnType::DateTime},
};
const TableDescriptor kBookmarks{"bookmarks", "bookmarks", kBookmarksColumns};

// Fixed-width UTC text sorts as text in the order of time, which the ORDER BY in all() relies on.
// The export writes the same form.
QString storedTime(const QDateTime &time) { return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")); }

Bookmark readRow(const SqlRow &row)
{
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
    // A number in quotes, such as "5", is refused here rather than converted.
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // 3.0 passes and 3.5 does not. The range is checked while the value is still a double, because
    // converting one that does not fit in qint64 is undefined behaviour.
    if (!std::isfinite(d) || d != std::floor(d) || d < double(low) || d > double(high))
        return std::nullopt;
    return qint64(d);
}

using Reason = BookmarkImportError::Reason;

// Checks one entry field by field and throws at the first fault, with the entry's position in the
// error. Chapter and verses are required; subject and createdAt may be left out.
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
    const std::optional<qint64> from =
        wholeNumber(entry.value(QLatin1String("fromVerse")), 1, BookmarkStore::kMaxVerse);
    if (!from)
        throw bad(QStringLiteral("no first verse from 1 to %1").arg(BookmarkStore::kMaxVerse));
    // The first verse is the lower bound, so fromVerse 5 with toVerse 3 is refused, while 5 with 5
    // is a range of one verse.
    const std::optional<qint64> to =
        wholeNumber(entry.value(QLatin1String("toVerse")), *from, BookmarkStore::kMaxVerse);
    if (!to)
        throw bad(QStringLiteral("no last verse from the first to %1").arg(BookmarkStore::kMaxVerse));
    // These defaults stay when the optional keys are missing: an empty subject and the time of the
    // import.
    Bookmark bookmark{*chapter, *from, *to, {}, QDateTime::currentDateTimeUtc()};
    // Undefined means that the key is absent. An explicit null is a value that is not a string, so
    // it is refused.
    if (const QJsonValue subject = entry.value(QLatin1String("subject")); !subject.isUndefined()) {
        if (!subject.isString() || subject.toString().size() > BookmarkStore::kMaxSubjectLength)
            throw bad(QStringLiteral("the subject is not a text of at most %1 characters")
                          .arg(BookmarkStore::kMaxSubjectLength));
        bookmark.subject = subject.toString();
    }
    if (const QJsonValue created = entry.value(QLatin1String("createdAt")); !created.isUndefined()) {
        try {
            // Thrown only to reach the handler below, so a value of the wrong type and an
            // unparsable text give the same entry error.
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

// Entry 0 means the file as a whole and leaves the detail unprefixed; entry 3 gives "bookmark 3:
// not an object". The number is filled in before the detail, so a percent sign in the detail is
// not taken for a placeholder.
BookmarkImportError::BookmarkImportError(Reason reason, const QString &detail, int entry)
    : std::runtime_error((entry > 0 ? QStringLiteral("bookmark %1: %2").arg(entry).arg(detail) : detail).toStdString())
    , m_reason(reason)
    , m_entry(entry)
{
}

BookmarkStore::BookmarkStore(QString path)
    : m_path(path.isEmpty() ? QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                  .filePath(QString::fromLatin1(kFileName))
                            : std::move(path))
{
}

// Returns the open connection, or opens the file and brings it to the known schema first. If that
// fails the connection is closed again, so a later call starts over instead of using a
// half-prepared database.
SqliteConnection &BookmarkStore::connection()
{
    if (m_connection.isOpen())
        return m_connection;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_connection.openExisting(m_path, SqliteConnection::Access::Create);
    try {
        const qint64 version =
            m_connection.query(QStringLiteral("PRAGMA user_version")).first().begin().value().toLongLong();
        // SQLite reports user_version 0 for a database that never set it, which is how a new file
        // is recognised.
        if (version == 0) {
            // Table, index and version number are committed together. A failure in between leaves
            // version 0, and the next open creates them again.
            m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
            m_connection.execute(kBookmarks.createStatement());
            // One bookmark per place; an import relies on it to skip what is there.
            m_connection.execute(
                QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"bookmarks_place\" ON \"bookmarks\" "
                               "(\"chapter_number\", \"from_verse\")"));
            m_connection.execute(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
            m_connection.execute(QStringLiteral("COMMIT"));
        } else if (version != kSchemaVersion) {
            throw DatabaseError(QStringLiteral("%1 has bookmark schema version %2; this program reads version %3")
                                    .arg(m_path)
                                    .arg(version)
                                    .arg(kSchemaVersion));
        }
    } catch (...) {
        m_connection.close(); // an open transaction ends with the connection
        throw;
    }
    return m_connection;
}

// The id settles the order of bookmarks with the same millisecond: the one inserted later comes
// first.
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

// Only the first verse has to lie in the range: a bookmark 2:5–7 is found for 2:3–6 although it
// ends outside. If several qualify, the one with the lowest first verse is returned.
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

// RETURNING yields a row only for a real insert, so an empty result means the place was taken. The
// existing row then keeps its own last verse, subject and time.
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

// RETURNING gives one row per deleted bookmark, so the number of rows is the count.
int BookmarkStore::removeIn(qint64 chapter, qint64 from, qint64 to)
{
    const SqlRows removed = connection().query(
        QStringLiteral(
            "DELETE FROM %1 WHERE \"chapter_number\" = ? AND \"from_verse\" BETWEEN ? AND ? RETURNING \"id\"")
            .arg(kBookmarks.quotedName()),
        {chapter, from, to});
    return int(removed.size());
}

// The delete runs first and its count decides. Every bookmark that starts inside the range goes:
// with 2:3 and 2:5 stored, toggling 2:1–6 removes both and adds nothing.
bool BookmarkStore::toggle(const Bookmark &range)
{
    if (removeIn(range.chapterNumber, range.fromVerse, range.toVerse) > 0)
        return false;
    add(range);
    return true;
}

// The keys, the format name and the version written here are the ones parse() demands, so a change
// on one side needs the same change on the other.
QByteArray BookmarkStore::exportJson()
{
    QJsonArray entries;
    for (const Bookmark &b : all())
        entries.append(QJsonObject{{QStringLiteral("chapter"), b.chapterNumber},
                                   {QStringLiteral("fromVerse"), b.fromVerse},
                                   {QStringLiteral("toVerse"), b.toVerse},
                                   {QStringLiteral("subject"), b.subject},
                                   {QStringLiteral("createdAt"), storedTime(b.createdAt)}});
    const QJsonObject document{{QStringLiteral("format"), QString::fromLatin1(kFormat)},
                               {QStringLiteral("version"), kFormatVersion},
                               {QStringLiteral("bookmarks"), entries}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

void BookmarkStore::exportTo(const QString &filePath)
{
    // Built before the file is opened, so a database error leaves the target untouched.
    const QByteArray json = exportJson();
    QSaveFile file(filePath);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). When a step
    // fails the later ones are skipped, and an existing file keeps its old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("cannot write %1: %2").arg(filePath, file.errorString()).toStdString());
}

// Checks from the outside in: JSON, format name, version, list, then each entry. The first bad
// entry throws and the list built so far is dropped, so the caller gets all the bookmarks or none.
QList<Bookmark> BookmarkStore::parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw BookmarkImportError(Reason::NotBookmarks, QStringLiteral("not JSON: ") + error.errorString());
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QLatin1String("format")).toString() != QLatin1String(kFormat))
        throw BookmarkImportError(Reason::NotBookmarks, QStringLiteral("not a bookmarks file"));
    // An empty optional also differs from the version, so a missing, fractional or non-numeric
    // version is refused along with a wrong one.
    if (wholeNumber(root.value(QLatin1String("version")), kFormatVersion, kFormatVersion) != kFormatVersion)
        throw BookmarkImportError(Reason::NotBookmarks, QStringLiteral("a bookmarks file of another version"));
    const QJsonValue entries = root.value(QLatin1String("bookmarks"));
    if (!entries.isArray())
        throw BookmarkImportError(Reason::NotBookmarks, QStringLiteral("no list of bookmarks"));
    QList<Bookmark> list;
    const QJsonArray array = entries.toArray();
    for (qsizetype i = 0; i < array.size(); ++i)
        list << parseEntry(array.at(i), int(i + 1));
    return list;
}

// Each add() uses this same connection and so runs inside the transaction. Places already stored,
// or repeated in the list, are not counted: three entries with one already present return 2.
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
        // The inner try keeps a failed ROLLBACK from replacing the first error, which is the one
        // rethrown below.
        try {
            db.execute(QStringLiteral("ROLLBACK"));
        } catch (const DatabaseError &) {
            db.close(); // closing rolls back as well
        }
        throw;
    }
    return added;
}

int BookmarkStore::importFrom(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        throw BookmarkImportError(Reason::Unreadable,
                                  QStringLiteral("cannot read %1: %2").arg(filePath, file.errorString()));
    if (file.size() > kMaxImportBytes)
        throw BookmarkImportError(Reason::NotBookmarks,
                                  QStringLiteral("%1 is too large for a bookmarks file").arg(filePath));
    // The read has its own bound, because size() is 0 for files such as pipes. parse() finishes
    // before addAll() starts, so a refused document opens no transaction.
    return addAll(parse(file.read(kMaxImportBytes + 1)));
}

} // namespace mirvale
