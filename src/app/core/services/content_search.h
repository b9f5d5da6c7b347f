#pragma once

#include "core/services/search_index.h"

#include <QList>
#include <QString>

#include <optional>

namespace mirvale {

class SqliteConnection;

// The search on the database worker: through the index once it is loaded or built, by reading
// every text until then; both give the same ranges.
class ContentSearch
{
public:
    explicit ContentSearch(QString indexPath)
        : m_indexPath(std::move(indexPath))
    {
    }

    // The ranges that hold the query (SearchText), in id order; only the first `limit` unless it is
    // negative.
    [[nodiscard]] QList<qint64> rangeIds(SqliteConnection &content, const QString &query, qsizetype limit = -1) const;
    // Takes the saved index when it was made for this content; builds and saves it otherwise. A
    // file that cannot be written leaves the index in memory (and its memory then grows with the
    // content).
    void prepare(SqliteConnection &content, const QString &contentPath, qint64 contentVersion);
    [[nodiscard]] bool ready() const { return m_index.has_value(); }
    [[nodiscard]] const QString &indexPath() const { return m_indexPath; }
    // What prepare() does, as a value, on any thread with a connection of its own.
    [[nodiscard]] static SearchIndex loadOrBuild(SqliteConnection &content, const QString &contentPath,
                                                 qint64 contentVersion, const QString &indexPath);
    // Takes an index made elsewhere, unless one is already in use.
    void adopt(SearchIndex index);

    // What identifies the content the index was made from: its version, the file's size and
    // SQLite's count of changes in the file's header.
    [[nodiscard]] static QString contentKey(const QString &contentPath, qint64 contentVersion);

private:
    QString m_indexPath;
    std::optional<SearchIndex> m_index;
};

} // namespace mirvale
