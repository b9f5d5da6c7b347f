#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <functional>
#include <utility>

#include <vector>

namespace mirvale {

// One gram's list of the search index as the file holds it: parts in the order of their documents,
// each a run of entries whose range ids are written as differences (the first from 0), in LEB128.
// An entry of three characters' list also holds where in the document they stand: the first
// position plus one, then the differences to the next ones, and a zero byte (no other byte of these
// numbers is zero), so that a reader can step over them.
using Posting = QList<QByteArray>;

class PostingWriter
{
public:
    // The document, once however often it is added in a row.
    void addDocument(qint64 rangeId);
    // One more position, ascending within a document, where the gram stands in the document.
    void addPosition(qint64 rangeId, quint32 position);

    [[nodiscard]] bool isEmpty() const { return m_data.isEmpty(); }
    // The list as written; the writer is empty again.
    [[nodiscard]] QByteArray take();
    // The list as written, valid until clear(), which empties the writer and keeps its storage.
    [[nodiscard]] QByteArrayView close();
    void clear();

private:
    QByteArray m_data;
    qint64 m_last = 0;
    quint32 m_lastPosition = 0;
    bool m_any = false;
    bool m_positionsOpen = false;
};

// Many grams' lists packed into blocks of about kBlockBytes, keys ascending: each entry the key's
// difference from the previous one (the first's from the block's first key), the number of its
// parts, then each part by its byte length. A list longer than a block has a block of its own.
class BlockWriter
{
public:
    static constexpr qsizetype kBlockBytes = 8192;
    using Emit = std::function<void(quint64 first, const QByteArray &block)>;

    explicit BlockWriter(Emit emitBlock)
        : m_emit(std::move(emitBlock))
    {
    }
    void add(quint64 key, const QList<QByteArrayView> &parts);
    // Emits what is left.
    void finish();

private:
    Emit m_emit;
    QByteArray m_block;
    quint64 m_first = 0;
    quint64 m_last = 0;
};

class BlockReader
{
public:
    BlockReader(QByteArrayView block, quint64 first);
    // The next entry into key and parts (views into the block); false at its end or at damage.
    bool next();

    quint64 key = 0;
    QList<QByteArrayView> parts;

private:
    const uchar *m_p;
    const uchar *m_end;
};

class PostingReader
{
public:
    PostingReader() = delete;

    // The range ids of a list without positions, ascending; only the first `limit` unless it is
    // negative.
    [[nodiscard]] static QList<qint64> documents(const Posting &posting, qsizetype limit = -1);
    // The range ids of the documents in which, for some position p, each gram of `lists` stands
    // at p plus its offset: with the three-character grams of a text at offsets that cover every
    // character of it, the documents that hold the text. Every list must be one with positions.
    // Only the first `limit` unless it is negative: the lists are read no further than they need.
    [[nodiscard]] static QList<qint64> adjacent(const QList<Posting> &lists, const QList<quint32> &offsets,
                                                qsizetype limit = -1);
};

} // namespace mirvale
