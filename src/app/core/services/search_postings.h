#pragma once

#include <QByteArray>
#include <QList>

#include <vector>

namespace mirvale {

// One gram's list of the search index as the file holds it: parts in the order of their documents,
// each a run of entries whose range ids are written as differences (the first from 0), in LEB128.
// An entry of three characters' list also holds where in the document they stand: the byte length
// of its positions, then the positions as differences, so that a reader can step over them.
using Posting = QList<QByteArray>;

class PostingWriter
{
public:
    // The document, once however often it is added in a row.
    void addDocument(qint64 rangeId);
    // The document with the positions, ascending, where the gram stands in it.
    void addPositions(qint64 rangeId, const std::vector<quint32> &positions);

    [[nodiscard]] bool isEmpty() const { return m_data.isEmpty(); }
    [[nodiscard]] const QByteArray &data() const { return m_data; }

private:
    QByteArray m_data;
    qint64 m_last = 0;
    bool m_any = false;
};

class PostingReader
{
public:
    PostingReader() = delete;

    // The range ids of a list without positions, ascending.
    [[nodiscard]] static QList<qint64> documents(const Posting &posting);
    // The range ids of the documents in which the grams of `lists` stand one after another, the
    // first at some position p, the second at p + 1, and so on: the documents that hold the text
    // they are the three-character grams of. Every list must be one with positions.
    [[nodiscard]] static QList<qint64> adjacent(const QList<Posting> &lists);
};

} // namespace mirvale
