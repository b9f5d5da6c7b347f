#pragma once

#include "core/container/provider.h"
#include "core/services/sqlite_connection.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace mirvale {

// A bookmarked range, kept by chapter and verse numbers rather than by range id, so that it outlives
// a content update that renumbers or regroups the ranges. (chapter, first verse) names it.
struct Bookmark
{
    qint64 chapterNumber = 0;
    qint64 fromVerse = 0;
    qint64 toVerse = 0;
    QString subject;
    QDateTime createdAt; // UTC, to the millisecond

    bool operator==(const Bookmark &) const = default;

    // Whether the bookmark belongs to the range chapter:from–to: same chapter, first verse inside.
    [[nodiscard]] bool isIn(qint64 chapter, qint64 from, qint64 to) const
    {
        return chapterNumber == chapter && fromVerse >= from && fromVerse <= to;
    }
};

// An import refused as a whole; the store is left as it was.
class BookmarkImportError : public std::runtime_error
{
public:
    enum class Reason { Unreadable, NotBookmarks, BadEntry, TooMany };
    BookmarkImportError(Reason reason, const QString &detail, int entry = 0);
    [[nodiscard]] Reason reason() const { return m_reason; }
    // 1-based position of the bad entry (Reason::BadEntry only).
    [[nodiscard]] int entry() const { return m_entry; }

private:
    Reason m_reason;
    int m_entry;
};

// The reader's bookmarks in a small SQLite file of the program's own (never the content file). The
// file holds a few rows and every operation is one short statement or transaction, so it runs on the
// calling thread like the settings store rather than on the content database's worker.
class BookmarkStore
{
public:
    static constexpr const char *kFileName = "bookmarks.db";
    static constexpr const char *kFormat = "mirvale-bookmarks";
    static constexpr int kFormatVersion = 1;
    static constexpr int kSchemaVersion = 1;
    // PRAGMA application_id of the store's files ("MiBk"): a file without it is not ours to write.
    static constexpr qint64 kApplicationId = 0x4d69426b;
    static constexpr int kBusyTimeoutMs = 5000;
    // Bounds on what an import accepts.
    static constexpr qint64 kMaxImportBytes = 4 * 1024 * 1024;
    static constexpr qint64 kMaxChapter = 114;
    static constexpr qint64 kMaxVerse = 286;
    static constexpr int kMaxSubjectLength = 2000;
    // Every bookmark is at its own first verse, so no store holds more than the 6236 verses; a file
    // may repeat a place (merged on import), but not without bound.
    static constexpr int kMaxImportEntries = 10000;

    // How many verses the chapter has (1–114), 0 for no chapter.
    [[nodiscard]] static qint64 verseCount(qint64 chapter);

    // path empty: bookmarks.db in the application's data folder. The file is made on first use.
    explicit BookmarkStore(QString path = {});
    virtual ~BookmarkStore() = default;

    [[nodiscard]] QString path() const { return m_path; }

    // A file that is not a store of ours (another program's, damaged, of a later version) is moved
    // aside to "<path>.broken-<UTC time>" on first use and an empty store made in its place; nothing is
    // ever written into it. The path it went to, once.
    [[nodiscard]] std::optional<QString> takeSetAside();

    // Newest first. Errors are raised as DatabaseError.
    [[nodiscard]] QList<Bookmark> all();
    // The bookmark that belongs to the range, if any.
    [[nodiscard]] std::optional<Bookmark> findIn(qint64 chapter, qint64 from, qint64 to);
    // Adds the bookmark unless one at the same (chapter, first verse) exists; whether it was added.
    bool add(const Bookmark &bookmark);
    // Removes every bookmark of the range; how many went.
    int removeIn(qint64 chapter, qint64 from, qint64 to);
    // Adds a bookmark for the range, or removes the range's; whether the range is bookmarked after.
    bool toggle(const Bookmark &range);

    // {"format", "version", "bookmarks": [{chapter, fromVerse, toVerse, subject, createdAt}]}, newest first.
    [[nodiscard]] QByteArray exportJson();
    // Writes exportJson() to the file in one step (never half a file); how many bookmarks went into
    // it. Throws std::runtime_error.
    int exportTo(const QString &filePath);
    // The bookmarks of an exported file, one per place (the first entry of a place wins); throws
    // BookmarkImportError for anything else, a verse past its chapter's end included.
    [[nodiscard]] static QList<Bookmark> parse(const QByteArray &json);
    // Adds the file's bookmarks that the store lacks, all or none; how many were added.
    int importFrom(const QString &filePath);

private:
    SqliteConnection &connection();
    void openOwn();
    void setAside(const QString &why);
    int addAll(const QList<Bookmark> &bookmarks);

    QString m_path;
    SqliteConnection m_connection;
    std::optional<QString> m_setAside;
};

extern const Provider<BookmarkStore> bookmarkStoreProvider;

} // namespace mirvale
