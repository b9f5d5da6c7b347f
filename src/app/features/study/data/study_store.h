#pragma once

#include "core/container/provider.h"
#include "core/services/sqlite_connection.h"
#include "features/bookmarks/data/bookmark.h"
#include "features/study/data/highlight.h"
#include "features/study/data/note.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

namespace mirvale {

// An import refused as a whole; the store is left as it was.
class StudyImportError : public std::runtime_error
{
public:
    enum class Reason { Unreadable, NotBookmarks, BadEntry, TooMany };
    StudyImportError(Reason reason, const QString &detail, int entry = 0);
    [[nodiscard]] Reason reason() const { return m_reason; }
    // 1-based position of the bad entry in its list (Reason::BadEntry only).
    [[nodiscard]] int entry() const { return m_entry; }

private:
    Reason m_reason;
    int m_entry;
};

// Everything an exported file holds.
struct StudyContents
{
    QList<Bookmark> bookmarks;
    QList<Note> notes;
    QList<Highlight> highlights;

    bool operator==(const StudyContents &) const = default;
};

// The reader's own study: bookmarks, notes and highlights, in one SQLite file of the program's own in
// the reader's data folder (never the content file). Each operation is one short statement or
// transaction; the views run them on a thread of their own. An earlier version's bookmarks.db beside
// it is copied into it once, and kept as it was.
class StudyStore
{
public:
    static constexpr const char *kFileName = "study.db";
    static constexpr const char *kLegacyFileName = "bookmarks.db";
    static constexpr const char *kFormat = "mirvale-study";
    static constexpr int kFormatVersion = 1;
    // The earlier export, bookmarks only; still imported.
    static constexpr const char *kBookmarksFormat = "mirvale-bookmarks";
    static constexpr int kSchemaVersion = 1;
    // PRAGMA application_id of the study files ("MiSt"), and of the earlier bookmark files ("MiBk").
    static constexpr qint64 kApplicationId = 0x4d695374;
    static constexpr qint64 kLegacyApplicationId = 0x4d69426b;
    static constexpr int kBusyTimeoutMs = 5000;
    // Bounds on what an import accepts.
    static constexpr qint64 kMaxImportBytes = 64 * 1024 * 1024;
    static constexpr qint64 kMaxChapter = 114;
    static constexpr qint64 kMaxVerse = 286;
    static constexpr int kMaxSubjectLength = 2000;
    static constexpr int kMaxNoteLength = 10000;
    static constexpr int kMaxQuoteLength = 2000;
    static constexpr int kMaxContextLength = 200;
    // Every bookmark and note is at its own first verse, so no store holds more than the 6236 verses
    // of each; a file may repeat a place (merged on import), but not without bound.
    static constexpr int kMaxImportEntries = 10000;
    static constexpr int kMaxImportHighlights = 100000;

    // How many verses the chapter has (1–114), 0 for no chapter.
    [[nodiscard]] static qint64 verseCount(qint64 chapter);

    // path empty: study.db in the application's data folder. The file is made on first use.
    explicit StudyStore(QString path = {});
    virtual ~StudyStore() = default;

    [[nodiscard]] QString path() const { return m_path; }
    // The earlier version's bookmark file, read once when the study file is not there yet.
    [[nodiscard]] QString legacyPath() const;

    // A file that is not a store of ours (another program's, damaged, of a later version) is moved
    // aside to "<path>.broken-<UTC time>" on first use and an empty store made in its place; nothing is
    // ever written into it. The path it went to, once.
    [[nodiscard]] std::optional<QString> takeSetAside();

    // Bookmarks, newest first. Errors are raised as DatabaseError.
    [[nodiscard]] QList<Bookmark> all();
    // The bookmark that belongs to the range, if any.
    [[nodiscard]] std::optional<Bookmark> findIn(qint64 chapter, qint64 from, qint64 to);
    // Adds the bookmark unless one at the same (chapter, first verse) exists; whether it was added.
    bool add(const Bookmark &bookmark);
    // Removes every bookmark of the range; how many went.
    int removeIn(qint64 chapter, qint64 from, qint64 to);
    // Adds a bookmark for the range, or removes the range's; whether the range is bookmarked after.
    bool toggle(const Bookmark &range);

    // Notes, newest change first.
    [[nodiscard]] QList<Note> notes();
    [[nodiscard]] std::optional<Note> noteIn(qint64 chapter, qint64 from, qint64 to);
    // Writes the note at its place, over the one there; an empty text removes it.
    void saveNote(const Note &note);
    // saveNote for a note being typed: a write that fails lets the file go, so that the next try
    // opens it afresh (made writable again, room made on the disk). Throws DatabaseError.
    void keepNote(const Note &note);
    int removeNoteIn(qint64 chapter, qint64 from, qint64 to);

    // Highlights, newest first; those of one range.
    [[nodiscard]] QList<Highlight> highlights();
    [[nodiscard]] QList<Highlight> highlightsIn(qint64 chapter, qint64 from, qint64 to);
    // Stores a new highlight; its id.
    qint64 addHighlight(const Highlight &highlight);
    // Colour and note of a stored highlight; whether it was there.
    bool updateHighlight(qint64 id, int colour, const QString &note);
    bool removeHighlight(qint64 id);
    // Highlights not yet looked for in the content of `version`.
    [[nodiscard]] QList<Highlight> highlightsToCheck(qint64 version);
    // What looking for them in that content found: where each quote starts now, or that it is gone.
    struct HighlightCheck
    {
        qint64 id = 0;
        std::optional<qint64> start; // nothing: the quote is gone
        bool operator==(const HighlightCheck &) const = default;
    };
    void recordChecks(const QList<HighlightCheck> &checks, qint64 version);

    // Every row of the study list, newest change first or in the Quran's order, optionally of one
    // chapter, one colour (highlights only) and holding a text (searched in its normalised form).
    struct ListEntry
    {
        enum class Kind { Note, Highlight };
        Kind kind = Kind::Note;
        qint64 id = 0; // the highlight's; 0 for a note
        qint64 chapterNumber = 0;
        qint64 fromVerse = 0;
        qint64 toVerse = 0;
        int colour = -1; // -1 for a note
        QString text;    // the note, or the quote
        QString note;    // a highlight's note
        QDateTime updatedAt;
        QString searchText;     // text and note in the search's normalised form
        bool quoteGone = false; // a highlight whose quote the content no longer holds
        bool operator==(const ListEntry &) const = default;
    };
    struct ListQuery
    {
        bool quranOrder = false;
        std::optional<qint64> chapter;
        std::optional<int> colour;
        QString search;
    };
    [[nodiscard]] QList<ListEntry> studyList(const ListQuery &query);

    // {"format": "mirvale-study", "version", "bookmarks", "notes", "highlights"}.
    [[nodiscard]] QByteArray exportJson();
    // Writes exportJson() to the file in one step (never half a file); how many entries went into it.
    // Throws std::runtime_error.
    int exportTo(const QString &filePath);
    // What an exported file holds, one entry per place (the first entry of a place wins); a file of
    // the earlier bookmarks-only export too. Throws StudyImportError for anything else, a verse past
    // its chapter's end included.
    [[nodiscard]] static StudyContents parse(const QByteArray &json);
    // How many of each kind an import added.
    struct ImportCounts
    {
        int bookmarks = 0;
        int notes = 0;
        int highlights = 0;
    };
    // Adds what the file holds that the store lacks, all or none; how many entries were added (and of
    // each kind, into `counts`). A note at a place that has one is taken when it was changed later
    // than the store's.
    int importFrom(const QString &filePath, ImportCounts *counts = nullptr);
    int merge(const StudyContents &contents, ImportCounts *counts = nullptr);

private:
    SqliteConnection &connection();
    void openOwn();
    void addLaterColumns();
    void migrateLegacy();
    void setAside(const QString &path, const QString &why);
    template<typename F>
    auto inTransaction(F &&work);

    QString m_path;
    SqliteConnection m_connection;
    std::optional<QString> m_setAside;
};

extern const Provider<StudyStore> studyStoreProvider;

} // namespace mirvale
