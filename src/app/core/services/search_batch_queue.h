#pragma once

#include "core/services/search_index.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>

namespace mirvale {

// Batches of documents handed from the thread that reads and folds them to the one that indexes
// them, at most a few ahead so that the memory stays that of a few batches. Either side may stop:
// the reader with an error the indexer then throws, the indexer by walking away.
class SearchBatchQueue
{
public:
    static constexpr std::size_t kAhead = 1;

    // Waits for room; false once the indexer has stopped, when the reader should end.
    bool push(QList<SearchIndex::Document> batch);
    // No more batches; an error, if any, goes to the indexer.
    void close(std::exception_ptr error = nullptr);
    // The next batch; nothing once the reader closed. Throws the reader's error.
    std::optional<QList<SearchIndex::Document>> pop();
    // The indexer takes no more: the reader's push returns false.
    void stop();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QList<SearchIndex::Document>> m_batches;
    std::exception_ptr m_error;
    bool m_closed = false;
    bool m_stopped = false;
};

} // namespace mirvale
