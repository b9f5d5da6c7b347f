#include "core/services/search_gram_table.h"

#include "core/services/search_postings.h"

#include <algorithm>
#include <utility>

namespace mirvale {

namespace {
constexpr std::size_t kFirstSlots = std::size_t(1) << 16;

std::size_t slotOf(quint64 key, quint64 mask) { return std::size_t((key * 0x9E3779B97F4A7C15ull >> 32) & mask); }
} // namespace

SearchGramTable::SearchGramTable()
    : m_slots(kFirstSlots, 0)
    , m_mask(kFirstSlots - 1)
{
}

SearchGramTable::Gram &SearchGramTable::find(quint64 key)
{
    for (std::size_t s = slotOf(key, m_mask);; s = (s + 1) & m_mask) {
        const quint32 held = m_slots[s];
        if (held == 0) {
            m_grams.push_back({key, kNone, kNone});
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

void SearchGramTable::append(Gram &gram, qint64 document, quint32 position)
{
    const auto at = quint32(m_occurrences.size());
    m_occurrences.push_back({document, position, kNone});
    if (gram.last == kNone)
        gram.first = at;
    else
        m_occurrences[gram.last].next = at;
    gram.last = at;
}

void SearchGramTable::addDocument(quint64 key, qint64 document)
{
    Gram &gram = find(key);
    if (gram.last == kNone || m_occurrences[gram.last].document != document)
        append(gram, document, 0);
}

void SearchGramTable::addPosition(quint64 key, qint64 document, quint32 position)
{
    append(find(key), document, position);
}

void SearchGramTable::sortByKey()
{
    m_sorted.resize(m_grams.size());
    std::vector<std::size_t> counts(0x10000);
    for (int shift = 0; shift < 64; shift += 16) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const Gram &gram : m_grams)
            ++counts[(gram.key >> shift) & 0xffff];
        // A digit every key shares changes no order.
        if (std::any_of(counts.begin(), counts.end(), [&](std::size_t n) { return n == m_grams.size(); }))
            continue;
        std::size_t sum = 0;
        for (std::size_t &n : counts)
            sum += std::exchange(n, sum);
        for (const Gram &gram : m_grams)
            m_sorted[counts[(gram.key >> shift) & 0xffff]++] = gram;
        m_grams.swap(m_sorted);
    }
    m_grams.swap(m_sorted);
}

void SearchGramTable::drain(quint64 withPositions, const std::function<void(quint64 key, QByteArrayView list)> &write)
{
    sortByKey();
    PostingWriter list;
    for (const Gram &gram : m_sorted) {
        const bool positions = gram.key >= withPositions;
        for (quint32 o = gram.first; o != kNone; o = m_occurrences[o].next) {
            const Occurrence &at = m_occurrences[o];
            if (positions)
                list.addPosition(at.document, at.position);
            else
                list.addDocument(at.document);
        }
        write(gram.key, list.close());
        list.clear();
    }
    m_grams.clear();
    m_sorted.clear();
    m_occurrences.clear();
    std::fill(m_slots.begin(), m_slots.end(), 0);
}

} // namespace mirvale
