#pragma once

#include "core/services/sqlite_connection.h"
#include "core/services/table_descriptor.h"
#include "features/bookmarks/data/bookmark.h"
#include "features/study/data/highlight.h"
#include "features/study/data/note.h"

#include <QStringList>

namespace mirvale {

// The study file's tables, shared by the store's parts.
inline constexpr ColumnDescriptor kBookmarksColumns[] = {
    {"id", "id", ColumnType::Integer},
    {"chapter_number", "chapterNumber", ColumnType::Integer},
    {"from_verse", "fromVerse", ColumnType::Integer},
    {"to_verse", "toVerse", ColumnType::Integer},
    {"subject", "subject", ColumnType::Text},
    {"created_at", "createdAt", ColumnType::DateTime},
};
inline constexpr TableDescriptor kBookmarksTable{"bookmarks", "bookmarks", kBookmarksColumns};

inline constexpr ColumnDescriptor kNotesColumns[] = {
    {"id", "id", ColumnType::Integer},
    {"chapter_number", "chapterNumber", ColumnType::Integer},
    {"from_verse", "fromVerse", ColumnType::Integer},
    {"to_verse", "toVerse", ColumnType::Integer},
    {"text", "text", ColumnType::Text},
    {"created_at", "createdAt", ColumnType::DateTime},
    {"updated_at", "updatedAt", ColumnType::DateTime},
    // The text in the search's normalised form.
    {"search_text", "searchText", ColumnType::Text},
};
inline constexpr TableDescriptor kNotesTable{"notes", "notes", kNotesColumns};

inline constexpr ColumnDescriptor kHighlightsColumns[] = {
    {"id", "id", ColumnType::Integer},
    {"chapter_number", "chapterNumber", ColumnType::Integer},
    {"from_verse", "fromVerse", ColumnType::Integer},
    {"to_verse", "toVerse", ColumnType::Integer},
    {"section", "section", ColumnType::Text},
    {"quote", "quote", ColumnType::Text},
    {"prefix", "prefix", ColumnType::Text},
    {"suffix", "suffix", ColumnType::Text},
    {"start", "start", ColumnType::Integer},
    {"colour", "colour", ColumnType::Integer},
    {"note", "note", ColumnType::Text},
    {"created_at", "createdAt", ColumnType::DateTime},
    {"updated_at", "updatedAt", ColumnType::DateTime},
    // Quote and note in the search's normalised form.
    {"search_text", "searchText", ColumnType::Text},
    // 1 when the quote was not found in the content it was last looked for in.
    {"quote_gone", "quoteGone", ColumnType::Integer},
    // The content version it was last looked for in; 0 for never.
    {"checked_version", "checkedVersion", ColumnType::Integer},
};
inline constexpr TableDescriptor kHighlightsTable{"highlights", "highlights", kHighlightsColumns};

// Every statement that makes the study file's schema; each may run over a part of it that exists.
[[nodiscard]] QStringList studySchema();
// The columns a file written before them lacks: whether a highlight's quote is gone.
[[nodiscard]] QStringList studySchemaUpgrade();

[[nodiscard]] QString storedTime(const QDateTime &time);
// A stored time back, in UTC; quick for the store's own form, parseStoredDateTime for any other.
[[nodiscard]] QDateTime readStoredTime(const QString &text);
[[nodiscard]] Bookmark bookmarkOf(const SqlRow &row);
[[nodiscard]] Note noteOf(const SqlRow &row);
[[nodiscard]] Highlight highlightOf(const SqlRow &row);
// Whether the same passage is highlighted in the same place already.
[[nodiscard]] bool hasHighlight(SqliteConnection &db, const Highlight &highlight);

} // namespace mirvale
