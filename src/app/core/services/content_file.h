#pragma once

#include <QString>

#include <optional>

namespace mirvale {

// Checks and prepares a content database file before it becomes main.db, and main.db itself at start.
class ContentFile
{
public:
    enum class Depth {
        // Opens the file read-write (never creating it, so SQLite may settle its own journal) and reads
        // its schema version, every table's columns and the rows a reader needs.
        Quick,
        // Read-only, the same reads, and SQLite's integrity quick check over every page.
        Full,
    };

    // What keeps the file at `path` from serving as the content database; nothing when it can.
    [[nodiscard]] static std::optional<QString> problemWith(const QString &path, Depth depth);
    // Writes the program's schema version into a file that has none yet, so the reader never writes
    // to the file once it is main.db.
    static void stampSchemaVersion(const QString &path);
    // Rolls back what an interrupted write left in a journal beside `path`, then removes every journal
    // file still there: a journal must never be applied to another file renamed into its place.
    static void settleJournals(const QString &path);
};

} // namespace mirvale
