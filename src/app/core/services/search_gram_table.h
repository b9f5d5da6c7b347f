#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <vector>

namespace mirvale {

// The pairs and triples of the documents the index writer holds in memory, each gram's list written
// as PostingWriter writes it from the first occurrence on, into a chain of small chunks of shared
// slabs: a list is never written twice, lists are read back whole chunk after chunk, and the memory
// is that of the lists themselves, kept from one run to the next.
class SearchGramTable
{
public:
    SearchGramTable();

    // The document, once however often it comes in a row.
    void addDocument(quint64 key, qint64 document);
    // One more position, ascending within a document.
    void addPosition(quint64 key, qint64 document, quint32 position);

    [[nodiscard]] bool isEmpty() const { return m_grams.empty(); }
    // About what the lists and their grams take now.
    [[nodiscard]] std::size_t bytes() const;
    // Hands every gram's list to `write`, keys ascending, then holds nothing.
    void drain(const std::function<void(quint64 key, QByteArrayView list)> &write);

private:
    static constexpr quint32 kNone = quint32(-1);

    struct Gram
    {
        quint64 key = 0;
        qint64 last = 0;      // the last document
        quint32 head = kNone; // the first chunk's offset
        quint32 tail = kNone; // where the next byte goes
        quint32 lastPosition = 0;
        quint16 room = 0; // bytes left in the tail chunk
        quint8 level = 0; // the tail chunk's size class
        bool positionsOpen = false;
    };

    Gram &find(quint64 key);
    void grow();
    void put(Gram &gram, quint8 byte);
    void putNumber(Gram &gram, quint64 value);
    // A chunk of the size class: its first four bytes name the next chunk.
    quint32 allocate(quint8 level);
    char *at(quint32 offset) { return m_slabs[offset >> kSlabBits].get() + (offset & kSlabMask); }
    void sortByKey();

    static constexpr int kSlabBits = 20;
    static constexpr quint32 kSlabMask = (quint32(1) << kSlabBits) - 1;

    std::vector<quint32> m_slots; // a gram's index + 1; 0 is empty
    quint64 m_mask = 0;
    std::vector<Gram> m_grams;
    std::vector<std::unique_ptr<char[]>> m_slabs;
    quint32 m_used = 0;           // bytes handed out of the slabs
    std::vector<quint32> m_order; // the grams by key
    std::vector<quint32> m_sortBuffer;
    QByteArray m_list;
};

} // namespace mirvale
