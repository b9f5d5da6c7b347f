#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvale {

class SqliteConnection;

// What the search looks through, normalised (SearchText), one text per range that has a verse and
// a Chinese commentary row: its verses' search text and its commentary, field by field. Kept in
// memory with the ranges that hold each character and each pair of characters, so that a query
// reads at most a few lists and checks only the texts those leave; saved to a file of its own
// beside the content file, which is never written to.
class SearchIndex
{
public:
    struct Document
    {
        qint64 rangeId = 0;
        QString body;
    };

    // Bumped with any change to the file's layout or to what a document holds.
    static constexpr int kFormat = 1;

    // Every range's document from the content database, in id order.
    [[nodiscard]] static QList<Document> readDocuments(SqliteConnection &content);
    // The ranges whose document holds one of the needles, in id order, looked for text by text.
    [[nodiscard]] static QList<qint64> scan(const QList<Document> &documents, const QStringList &needles);

    [[nodiscard]] static SearchIndex build(QList<Document> documents);
    // The same ranges as scan() over the indexed documents.
    [[nodiscard]] QList<qint64> match(const QStringList &needles) const;

    // Writes the index to `path` (replacing the file) under the content's key.
    void save(const QString &path, const QString &key) const;
    // The index saved at `path` under this key; nothing when the file is missing, unreadable, of
    // another format or saved for other content.
    [[nodiscard]] static std::optional<SearchIndex> load(const QString &path, const QString &key);

    [[nodiscard]] qsizetype documentCount() const { return m_documents.size(); }

private:
    void addGrams();
    [[nodiscard]] QList<quint32> matchOne(const QString &needle) const;

    QList<Document> m_documents; // by range id
    // One character (its code unit) or two (1 << 32 | first << 16 | second) → the documents
    // holding it, by position in m_documents, ascending.
    QHash<quint64, QList<quint32>> m_grams;
};

} // namespace mirvale
