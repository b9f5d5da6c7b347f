#pragma once

#include <QString>

#include <optional>

namespace mirvale {

// Checks and prepares a content database file before it becomes main.db, and main.db itself at start.
class ContentFile
{
public:
    enum class Depth {
        // Opens the file read-write (never creating it, so SQLite may settle its own journal), reads
        // its schema version, every table's columns and the rows a reader needs, and runs SQLite's
        // integrity quick check over every page: a damaged page must not wait for a reader to find it.
        Quick,
        // Read-only, the same, and every chapter as the reader reads it: the chapter, its
        // introduction, its "zh" commentary and a verse of it.
        Full,
    };

    // What keeps the file at `path` from serving as the content database; nothing when it can.
    [[nodiscard]] static std::optional<QString> problemWith(const QString &path, Depth depth);
    // Writes the program's schema version into a file that has none yet and records `contentVersion`
    // inside it, before it becomes main.db: the reader never writes to main.db.
    static void stamp(const QString &path, qint64 contentVersion);
    // The content version recorded by stamp(); nothing for a file without one or that cannot be read.
    [[nodiscard]] static std::optional<qint64> recordedVersion(const QString &path);
    // Rolls back what an interrupted write left in a journal beside `path`, then removes every journal
    // file still there: a journal must never be applied to another file renamed into its place.
    static void settleJournals(const QString &path);
};

} // namespace mirvale
