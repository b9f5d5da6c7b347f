/*
 * Finds the ranges matching a query, through a search index when one is held and otherwise by
 * scanning the content database. The index comes from prepare(), which loads or builds it, or from
 * adopt(), which takes one made elsewhere. A key derived from the content file ties a saved index
 * to the content it was built from.
 */
#include "core/services/content_search.h"
#include "core/diagnostics/log_categories.h"

#include "core/services/sqlite_connection.h"
#include "core/utils/search_text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace mirvale {

QList<qint64> ContentSearch::rangeIds(SqliteConnection &content, const QString &query, qsizetype limit) const
{
    const QStringList needles = SearchText::needles(query);
    if (m_index)
        return m_index->match(needles, limit);
    QList<qint64> ids = SearchIndex::scan(content, needles);
    // The scan returns all matches, so the limit is applied afterwards: 35 ids with a limit of 20
    // become 20, and a negative limit keeps all 35.
    if (limit >= 0 && ids.size() > limit)
        ids.resize(limit);
    return ids;
}

QString ContentSearch::contentKey(const QString &contentPath, qint64 contentVersion)
{
    QFile file(contentPath);
    QByteArray header;
    if (file.open(QIODevice::ReadOnly))
        header = file.read(28);
    // Bytes 24 to 27 of a SQLite header hold the file change counter, high byte first: 0, 0, 1, 2
    // gives 258. With version 3 and a size of 4096 the key is "3/4096/258". The quint8 step stops
    // bytes above 127 from being sign-extended.
    const quint32 changes = header.size() == 28 ? (quint32(quint8(header[24])) << 24 | quint32(quint8(header[25])) << 16
                                                   | quint32(quint8(header[26])) << 8 | quint32(quint8(header[27])))
                                                : 0;
    return QStringLiteral("%1/%2/%3").arg(contentVersion).arg(QFileInfo(contentPath).size()).arg(changes);
}

void ContentSearch::prepare(SqliteConnection &content, const QString &contentPath, qint64 contentVersion)
{
    m_index = loadOrBuild(content, contentPath, contentVersion, m_indexPath);
}

void ContentSearch::adopt(SearchIndex index)
{
    // An index already held wins, whereas prepare() replaces it.
    if (!m_index)
        m_index = std::move(index);
}

SearchIndex ContentSearch::loadOrBuild(SqliteConnection &content, const QString &contentPath, qint64 contentVersion,
                                       const QString &indexPath)
{
    QElapsedTimer timer;
    timer.start();
    const QString key = contentKey(contentPath, contentVersion);
    if (std::optional<SearchIndex> saved = SearchIndex::load(indexPath, key)) {
        qCDebug(lcSearch) << "search index loaded in" << timer.elapsed() << "ms";
        return std::move(*saved);
    }
    // Written aside and moved into place once whole, so that no reader takes half an index.
    const QString partial = indexPath + QStringLiteral(".part");
    std::optional<SearchIndex> index;
    try {
        QDir().mkpath(QFileInfo(indexPath).absolutePath());
        SearchIndex::write(content, partial, key);
        // QFile::rename() does not overwrite, so the old index has to go first.
        QFile::remove(indexPath);
        if (QFile::rename(partial, indexPath))
            index = SearchIndex::load(indexPath, key);
        else
            qCWarning(lcSearch) << "cannot move the search index to" << indexPath;
    } catch (const DatabaseError &error) {
        qCWarning(lcSearch) << "cannot save the search index:" << error.what();
    }
    // Clears what a failed write or move left behind; after a successful move there is nothing to
    // remove.
    QFile::remove(partial);
    // Without a usable file the index is built in memory, so search works now and the next start
    // tries to save again.
    if (!index)
        index = SearchIndex::build(SearchIndex::readDocuments(content));
    qCDebug(lcSearch) << "search index built in" << timer.elapsed() << "ms";
    return std::move(*index);
}

} // namespace mirvale
