#pragma once

#include <QByteArrayView>

#include <functional>
#include <vector>

namespace mirvale {

// The pairs and triples of the documents the index writer holds in memory, each gram with the chain
// of where it stands: flat arrays kept from one run to the next, so that indexing allocates nothing
// per gram and the memory stays that of the largest run.
class SearchGramTable
{
public:
    SearchGramTable();

    // The document, once however often it comes in a row.
    void addDocument(quint64 key, qint64 document);
    // One more position, ascending within a document.
    void addPosition(quint64 key, qint64 document, quint32 position);

    [[nodiscard]] bool isEmpty() const { return m_grams.empty(); }
    // Hands every gram's list as PostingWriter writes it to `write`, keys ascending, then holds
    // nothing. The lists of keys from `withPositions` on carry their positions.
    void drain(quint64 withPositions, const std::function<void(quint64 key, QByteArrayView list)> &write);

private:
    static constexpr quint32 kNone = quint32(-1);

    struct Gram
    {
        quint64 key = 0;
        quint32 first = kNone;
        quint32 last = kNone;
    };
    struct Occurrence
    {
        qint64 document = 0;
        quint32 position = 0;
        quint32 next = kNone;
    };

    Gram &find(quint64 key);
    void append(Gram &gram, qint64 document, quint32 position);
    void grow();
    // The grams in m_sorted by key: a radix sort, the keys being four 16-bit digits.
    void sortByKey();

    std::vector<quint32> m_slots; // a gram's index + 1; 0 is empty
    quint64 m_mask = 0;
    std::vector<Gram> m_grams;
    std::vector<Gram> m_sorted;
    std::vector<Occurrence> m_occurrences;
};

} // namespace mirvale
