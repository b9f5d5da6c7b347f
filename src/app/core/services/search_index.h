#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace mirvale {

class SqliteConnection;

// What the search looks through, normalised (SearchText), one text per range that has a verse and
// a Chinese commentary row: its verses' search text and its commentary, field by field. The index
// lists, for each character, each pair and each three characters, the ranges that hold it (for
// three, also where), so that a query reads a few lists and no text. The lists live in a file of
// their own, read as a query needs them: the index's memory does not grow with the content. It is
// built a batch of ranges at a time; the content file is never written to.
class SearchIndex
{
public:
    struct Document
    {
        qint64 rangeId = 0;
        QString body;
    };

    // Bumped with any change to the file's layout or to what a document holds.
    static constexpr int kFormat = 2;
    // Ranges read from the content at a time, while building or scanning.
    static constexpr int kBatchRanges = 256;

    SearchIndex();
    SearchIndex(SearchIndex &&) noexcept;
    SearchIndex &operator=(SearchIndex &&) noexcept;
    ~SearchIndex();

    // Every range's document from the content database, in id order.
    [[nodiscard]] static QList<Document> readDocuments(SqliteConnection &content);
    // The same documents, handed over a batch of `ranges` at a time.
    static void readDocuments(SqliteConnection &content, const std::function<void(const QList<Document> &)> &take,
                              int ranges = kBatchRanges);
    // The ranges whose document holds one of the needles, in id order, looked for text by text.
    [[nodiscard]] static QList<qint64> scan(const QList<Document> &documents, const QStringList &needles);
    // The same over the content, read a batch at a time.
    [[nodiscard]] static QList<qint64> scan(SqliteConnection &content, const QStringList &needles);

    // About this much of the lists is held in memory while indexing before it goes to the file as a
    // run, all runs merged at the end: the shipped content fits in one, written once.
    static constexpr std::size_t kRunBytes = std::size_t(14) << 20;

    // An index of these documents, held in memory until saved, written in runs of about `runBytes`.
    [[nodiscard]] static SearchIndex build(const QList<Document> &documents, std::size_t runBytes = kRunBytes);
    // Indexes the content a batch at a time into a new file at `path` (replacing the file) under
    // the content's key.
    static void write(SqliteConnection &content, const QString &path, const QString &key);
    // The same ranges as scan() over the indexed documents; only the first `limit` unless it is
    // negative, reading no more of the lists than those need.
    [[nodiscard]] QList<qint64> match(const QStringList &needles, qsizetype limit = -1) const;

    // Writes the index to `path` (replacing the file) under the content's key.
    void save(const QString &path, const QString &key) const;
    // The index saved at `path` under this key; nothing when the file is missing, unreadable, of
    // another format or saved for other content.
    [[nodiscard]] static std::optional<SearchIndex> load(const QString &path, const QString &key);

    [[nodiscard]] qsizetype documentCount() const;

private:
    struct File;
    explicit SearchIndex(std::unique_ptr<File> file);

    std::unique_ptr<File> m_file;
};

} // namespace mirvale
