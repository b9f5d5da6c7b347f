/*
 * Encodes the search index's gram lists as compact bytes and reads them back. PostingWriter writes
 * range ids, with or without positions, as differences; BlockWriter packs finished lists into
 * blocks under their keys, and BlockReader takes those apart again as views. PostingReader answers
 * queries by walking lists with Cursor, which must be told whether a list holds positions, as
 * nothing in the bytes says so.
 */
#include "core/services/search_postings.h"

#include <algorithm>
#include <cstring>

namespace mirvale {

namespace {
// Seven bits a byte, lowest first, the high bit set on all but the last: 300 becomes 0xAC 0x02.
void appendVarint(QByteArray &out, quint64 value)
{
    while (value >= 0x80) {
        out.append(char((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

qsizetype varintSize(quint64 value)
{
    qsizetype size = 1;
    for (; value >= 0x80; value >>= 7)
        ++size;
    return size;
}

// False at the end of the bytes or on a number that does not end before it.
bool readVarint(const uchar *&p, const uchar *end, quint64 &value)
{
    value = 0;
    // Reads ten bytes at most. After a failure p stays where it got to, so the caller has to give
    // up the rest.
    for (int shift = 0; p < end && shift < 64; shift += 7) {
        const uchar byte = *p++;
        value |= quint64(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return true;
    }
    return false;
}

// Steps through the entries of one list, part after part. A damaged part ends the list.
class Cursor
{
public:
    Cursor(const Posting &posting, bool positions)
        : m_posting(&posting)
        , m_positions(positions)
    {
    }

    bool next()
    {
        // A loop, so that empty parts are passed over. The sum restarts because a part's first id
        // is its difference from 0.
        while (m_p == m_end) {
            if (m_part >= m_posting->size())
                return false;
            const QByteArray &part = m_posting->at(m_part++);
            m_p = reinterpret_cast<const uchar *>(part.constData());
            m_end = m_p + part.size();
            m_last = 0;
        }
        quint64 delta = 0;
        if (!readVarint(m_p, m_end, delta))
            return stop();
        m_last += delta;
        doc = qint64(m_last);
        if (m_positions) {
            // Jumping to the end mark leaves the positions undecoded until positions() asks for
            // them.
            const void *zero = std::memchr(m_p, 0, std::size_t(m_end - m_p));
            if (!zero)
                return stop();
            begin = m_p;
            end = static_cast<const uchar *>(zero);
            m_p = end + 1;
        }
        return true;
    }

    void positions(std::vector<quint32> &out) const
    {
        out.clear();
        // Starting one below zero undoes the plus one of the first position: bytes 5, 5 give 4,
        // then 9.
        quint32 at = quint32(-1);
        quint64 delta = 0;
        for (const uchar *p = begin; p < end && readVarint(p, end, delta);)
            out.push_back(at += quint32(delta));
    }

    qint64 doc = 0;
    const uchar *begin = nullptr;
    const uchar *end = nullptr;

private:
    bool stop()
    {
        m_part = m_posting->size();
        m_p = m_end = nullptr;
        return false;
    }

    const Posting *m_posting;
    bool m_positions;
    qsizetype m_part = 0;
    const uchar *m_p = nullptr;
    const uchar *m_end = nullptr;
    quint64 m_last = 0;
};

// Whether, in the document all cursors stand at, gram i stands at p + offsets[i] for one p.
bool adjacentIn(const std::vector<Cursor> &cursors, const QList<quint32> &offsets,
                std::vector<std::vector<quint32>> &positions)
{
    // The gram with the fewest positions is the anchor, which keeps the candidates for p few. With
    // offsets 0 and 2 and the second gram as anchor at 12, p is 10, and the first gram must stand
    // at 10.
    std::size_t anchor = 0;
    for (std::size_t i = 0; i < cursors.size(); ++i) {
        cursors[i].positions(positions[i]);
        if (positions[i].size() < positions[anchor].size())
            anchor = i;
    }
    for (quint32 q : positions[anchor]) {
        const quint32 anchorOffset = offsets[qsizetype(anchor)];
        // Here p would lie before the document's start, and the unsigned subtraction would wrap.
        if (q < anchorOffset)
            continue;
        const quint32 p = q - anchorOffset;
        bool all = true;
        for (std::size_t i = 0; i < cursors.size() && all; ++i)
            all =
                i == anchor || std::binary_search(positions[i].begin(), positions[i].end(), p + offsets[qsizetype(i)]);
        if (all)
            return true;
    }
    return false;
}
} // namespace

void PostingWriter::addDocument(qint64 rangeId)
{
    // m_any tells a first document with id 0 from the initial m_last. Ids 5, 5, 12 are written as
    // 5, 7.
    if (m_any && m_last == rangeId)
        return;
    appendVarint(m_data, quint64(rangeId) - quint64(m_last));
    m_last = rangeId;
    m_any = true;
}

// Document 7 at 0 and 3, then document 9 at 2, gives 7 1 3 0 2 3, the last zero being left to
// close(). Positions must strictly ascend: a difference of 0 would read as the end mark.
void PostingWriter::addPosition(qint64 rangeId, quint32 position)
{
    if (!m_any || m_last != rangeId) {
        if (m_positionsOpen)
            m_data.append('\0');
        appendVarint(m_data, quint64(rangeId) - quint64(m_last));
        m_last = rangeId;
        m_any = true;
        m_positionsOpen = true;
        appendVarint(m_data, quint64(position) + 1);
    } else {
        appendVarint(m_data, position - m_lastPosition);
    }
    m_lastPosition = position;
}

QByteArray PostingWriter::take()
{
    (void)close();
    QByteArray data = std::move(m_data);
    *this = {};
    return data;
}

// Once closed, the same document can take no further position before clear(): it would land behind
// the end mark.
QByteArrayView PostingWriter::close()
{
    if (m_positionsOpen)
        m_data.append('\0');
    m_positionsOpen = false;
    return m_data;
}

void PostingWriter::clear()
{
    m_data.resize(0);
    m_last = 0;
    m_lastPosition = 0;
    m_any = false;
    m_positionsOpen = false;
}

void BlockWriter::add(quint64 key, const QList<QByteArrayView> &parts)
{
    qsizetype entry = varintSize(quint64(parts.size()));
    for (QByteArrayView part : parts)
        entry += varintSize(quint64(part.size())) + part.size();
    // With 8000 bytes held, a 300-byte entry first sends the block off and then opens the next
    // one. A list of 20000 bytes goes out at once by the check at the end.
    if (!m_block.isEmpty() && m_block.size() + entry > kBlockBytes)
        finish();
    if (m_block.isEmpty())
        m_first = m_last = key;
    appendVarint(m_block, key - m_last);
    appendVarint(m_block, quint64(parts.size()));
    for (QByteArrayView part : parts) {
        appendVarint(m_block, quint64(part.size()));
        m_block.append(part);
    }
    m_last = key;
    if (m_block.size() >= kBlockBytes)
        finish();
}

// Has to be called after the last add(), or the entries still held are not emitted. The receiver
// must use or copy the bytes within the call, as the next block overwrites them.
void BlockWriter::finish()
{
    if (m_block.isEmpty())
        return;
    m_emit(m_first, m_block);
    m_block.resize(0); // keeps its storage for the next block
}

// Holds pointers only: the block's bytes must outlive the reader and its parts.
BlockReader::BlockReader(QByteArrayView block, quint64 first)
    : key(first)
    , m_p(reinterpret_cast<const uchar *>(block.data()))
    , m_end(m_p + block.size())
{
}

bool BlockReader::next()
{
    parts.clear();
    quint64 delta = 0;
    quint64 count = 0;
    // Each part takes at least a length byte, so a count above the bytes left is damage. After
    // false, key and parts may be half updated.
    if (!readVarint(m_p, m_end, delta) || !readVarint(m_p, m_end, count) || count > quint64(m_end - m_p))
        return false;
    key += delta;
    for (quint64 i = 0; i < count; ++i) {
        quint64 length = 0;
        if (!readVarint(m_p, m_end, length) || length > quint64(m_end - m_p))
            return false;
        parts.append(QByteArrayView(reinterpret_cast<const char *>(m_p), qsizetype(length)));
        m_p += length;
    }
    return true;
}

QList<qint64> PostingReader::documents(const Posting &posting, qsizetype limit)
{
    QList<qint64> ids;
    Cursor cursor(posting, false);
    // A negative limit never equals the size, so the list is read to its end.
    while (ids.size() != limit && cursor.next())
        ids.append(cursor.doc);
    return ids;
}

QList<qint64> PostingReader::adjacent(const QList<Posting> &lists, const QList<quint32> &offsets, qsizetype limit)
{
    QList<qint64> ids;
    if (lists.isEmpty() || limit == 0)
        return ids;
    std::vector<Cursor> cursors;
    cursors.reserve(lists.size());
    for (const Posting &posting : lists) {
        cursors.emplace_back(posting, true);
        if (!cursors.back().next())
            return ids;
    }
    // A single gram has no neighbour to compare, so its positions stay undecoded.
    if (cursors.size() == 1) {
        do
            ids.append(cursors.front().doc);
        while (ids.size() != limit && cursors.front().next());
        return ids;
    }
    std::vector<std::vector<quint32>> positions(cursors.size());
    for (;;) {
        // Cursors behind the furthest one catch up; one that overshoots sets the next target. For
        // lists 3, 7 and 5, 7 the target is 5, the first cursor moves to 7, the target becomes 7
        // and the second follows.
        qint64 target = cursors.front().doc;
        for (const Cursor &c : cursors)
            target = std::max(target, c.doc);
        bool same = true;
        for (Cursor &c : cursors) {
            while (c.doc < target) {
                if (!c.next())
                    return ids;
            }
            same = same && c.doc == target;
        }
        if (!same)
            continue;
        if (adjacentIn(cursors, offsets, positions)) {
            ids.append(target);
            if (ids.size() == limit)
                return ids;
        }
        // Moving one cursor is enough: its greater id becomes the next target.
        if (!cursors.front().next())
            return ids;
    }
}

} // namespace mirvale
