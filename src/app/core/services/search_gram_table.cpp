/*
 * Collects a compact byte list for each 64-bit key and hands the lists out in key order. The add
 * methods look a key up in a hash table with linear probing and append variable-length differences
 * to its chain of chunks, which are cut from large slabs. Drain sorts the keys, joins each chain
 * into one run of bytes for the callback, then empties the table but keeps its slabs and slots for
 * the next round.
 */
#include "core/services/search_gram_table.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace mirvale {

namespace {
constexpr std::size_t kFirstSlots = std::size_t(1) << 16;
constexpr quint8 kTopLevel = 4;
constexpr quint32 kSlabBytes = quint32(1) << 20;

std::size_t slotOf(quint64 key, quint64 mask) { return std::size_t((key * 0x9E3779B97F4A7C15ull >> 32) & mask); }
// Rare grams hold a byte or two; common ones grow to chunks of 256 bytes.
quint32 chunkBytes(quint8 level) { return quint32(16) << level; }
} // namespace

SearchGramTable::SearchGramTable()
    : m_slots(kFirstSlots, 0)
    , m_mask(kFirstSlots - 1)
{
}

SearchGramTable::Gram &SearchGramTable::find(quint64 key)
{
    // A slot holds the gram's index plus one, so 0 means free. At least half the slots stay free,
    // so the probe always ends: the 32769th gram doubles the first 65536 slots.
    for (std::size_t s = slotOf(key, m_mask);; s = (s + 1) & m_mask) {
        const quint32 held = m_slots[s];
        if (held == 0) {
            m_grams.push_back({.key = key});
            m_slots[s] = quint32(m_grams.size());
            if (m_grams.size() * 2 > m_slots.size())
                grow();
            return m_grams.back();
        }
        if (m_grams[held - 1].key == key)
            return m_grams[held - 1];
    }
}

void SearchGramTable::grow()
{
    m_slots.assign(m_slots.size() * 2, 0);
    m_mask = m_slots.size() - 1;
    for (std::size_t g = 0; g < m_grams.size(); ++g) {
        std::size_t s = slotOf(m_grams[g].key, m_mask);
        while (m_slots[s] != 0)
            s = (s + 1) & m_mask;
        m_slots[s] = quint32(g + 1);
    }
}

quint32 SearchGramTable::allocate(quint8 level)
{
    // With 64 bytes left in a slab, a chunk of 128 starts at the next slab and the 64 stay unused.
    const quint32 size = chunkBytes(level);
    // A chunk never spans two slabs.
    if ((m_used & kSlabMask) + size > kSlabBytes)
        m_used = (m_used | kSlabMask) + 1;
    // After a drain the offsets start again at 0, so slabs made earlier are filled again before a
    // new one is added.
    if ((m_used >> kSlabBits) >= m_slabs.size())
        m_slabs.push_back(std::make_unique<char[]>(kSlabBytes));
    const quint32 chunk = m_used;
    m_used += size;
    std::memset(at(chunk), 0xff, sizeof(quint32)); // no next chunk yet
    return chunk;
}

void SearchGramTable::put(Gram &gram, quint8 byte)
{
    // A full chunk leaves the tail just past its end, so stepping back by its size finds the link
    // at its start. This needs the old level, which is therefore replaced only afterwards.
    if (gram.room == 0) {
        const bool first = gram.head == kNone;
        const quint8 level = first ? 0 : std::min<quint8>(gram.level + 1, kTopLevel);
        const quint32 chunk = allocate(level);
        if (first)
            gram.head = chunk;
        else
            std::memcpy(at(gram.tail - chunkBytes(gram.level)), &chunk, sizeof(quint32));
        gram.level = level;
        gram.tail = chunk + sizeof(quint32);
        gram.room = quint16(chunkBytes(level) - sizeof(quint32));
    }
    *at(gram.tail) = char(byte);
    ++gram.tail;
    --gram.room;
}

void SearchGramTable::putNumber(Gram &gram, quint64 value)
{
    // Seven bits a byte, lowest first, the high bit set while more follow: 300 becomes 0xAC 0x02.
    while (value >= 0x80) {
        put(gram, quint8((value & 0x7f) | 0x80));
        value >>= 7;
    }
    put(gram, quint8(value));
}

// The same bytes as PostingWriter::addDocument.
void SearchGramTable::addDocument(quint64 key, qint64 document)
{
    Gram &gram = find(key);
    // A new gram has no document yet, whatever its last says, so the head is checked too.
    if (gram.head != kNone && gram.last == document)
        return;
    putNumber(gram, quint64(document) - quint64(gram.last));
    gram.last = document;
}

// The same bytes as PostingWriter::addPosition.
void SearchGramTable::addPosition(quint64 key, qint64 document, quint32 position)
{
    Gram &gram = find(key);
    // A 0 byte ends a document's positions, so the first is stored plus one and later ones must
    // rise strictly. From document 2 to 7 with positions 0 and 3, the bytes are 5, 1, 3.
    if (gram.head == kNone || gram.last != document) {
        if (gram.positionsOpen)
            put(gram, 0);
        putNumber(gram, quint64(document) - quint64(gram.last));
        gram.last = document;
        gram.positionsOpen = true;
        putNumber(gram, quint64(position) + 1);
    } else {
        putNumber(gram, position - gram.lastPosition);
    }
    gram.lastPosition = position;
}

std::size_t SearchGramTable::bytes() const
{
    // A gram's slots: at most half of them are held.
    return m_used + m_grams.size() * (sizeof(Gram) + 2 * sizeof(m_order.front()) + 4 * sizeof(quint32));
}

void SearchGramTable::sortByKey()
{
    // Sorts indices rather than grams, by 16 bits of the key at a time from the lowest.
    m_order.resize(m_grams.size());
    for (std::size_t g = 0; g < m_grams.size(); ++g)
        m_order[g] = quint32(g);
    m_sortBuffer.resize(m_order.size());
    std::vector<std::size_t> counts(0x10000);
    const auto digit = [&](quint32 g, int shift) { return (m_grams[g].key >> shift) & 0xffff; };
    for (int shift = 0; shift < 64; shift += 16) {
        std::fill(counts.begin(), counts.end(), 0);
        for (std::size_t g = 0; g < m_grams.size(); ++g)
            ++counts[digit(quint32(g), shift)];
        // A digit every key shares changes no order.
        if (std::any_of(counts.begin(), counts.end(), [&](std::size_t n) { return n == m_order.size(); }))
            continue;
        // Counts become start places: 2, 0, 3 turn into 0, 2, 2.
        std::size_t sum = 0;
        for (std::size_t &n : counts)
            sum += std::exchange(n, sum);
        // Going through the current order keeps ties as the lower digits left them.
        for (quint32 g : m_order)
            m_sortBuffer[counts[digit(g, shift)]++] = g;
        m_order.swap(m_sortBuffer);
    }
}

void SearchGramTable::drain(const std::function<void(quint64 key, QByteArrayView list)> &write)
{
    sortByKey();
    // The grams and their first chunks lie anywhere: asked for a few grams ahead.
    constexpr std::size_t kGramsAhead = 16;
    constexpr std::size_t kChunksAhead = 8;
    for (std::size_t i = 0; i < m_order.size(); ++i) {
        if (i + kGramsAhead < m_order.size())
            __builtin_prefetch(&m_grams[m_order[i + kGramsAhead]]);
        if (i + kChunksAhead < m_order.size())
            __builtin_prefetch(at(m_grams[m_order[i + kChunksAhead]].head));
        Gram &gram = m_grams[m_order[i]];
        if (gram.positionsOpen)
            put(gram, 0);
        m_list.resize(0);
        quint32 chunk = gram.head;
        // Chunks do not store their size, so the levels are replayed as put raised them. The tail
        // may equal the chunk's end when the last chunk is exactly full.
        for (quint8 level = 0;; level = std::min<quint8>(level + 1, kTopLevel)) {
            const char *start = at(chunk);
            const bool tail = gram.tail > chunk && gram.tail <= chunk + chunkBytes(level);
            const quint32 end = tail ? gram.tail : chunk + chunkBytes(level);
            m_list.append(start + sizeof(quint32), qsizetype(end - chunk - sizeof(quint32)));
            if (tail)
                break;
            std::memcpy(&chunk, start, sizeof(quint32));
        }
        // The view shows a buffer the next gram overwrites, so the callback must copy what it
        // keeps.
        write(gram.key, m_list);
    }
    m_grams.clear();
    m_order.clear();
    m_sortBuffer.clear();
    m_used = 0;
    std::fill(m_slots.begin(), m_slots.end(), 0);
}

} // namespace mirvale
