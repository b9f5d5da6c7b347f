/*
 * Passes batches between threads under one mutex and one condition variable. Push sleeps while
 * kAhead batches wait, pop while there are none; as both sides sleep on the same condition, each
 * change of state wakes all sleepers.
 */
#include "core/services/search_batch_queue.h"

namespace mirvale {

bool SearchBatchQueue::push(QList<SearchIndex::Document> batch)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_stopped || m_batches.size() < kAhead; });
    if (m_stopped)
        return false;
    m_batches.push_back(std::move(batch));
    m_changed.notify_all();
    return true;
}

void SearchBatchQueue::close(std::exception_ptr error)
{
    const std::lock_guard lock(m_mutex);
    m_closed = true;
    m_error = std::move(error);
    m_changed.notify_all();
}

std::optional<QList<SearchIndex::Document>> SearchBatchQueue::pop()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_closed || !m_batches.empty(); });
    // Batches still queued go out before the error or the end, so closing loses nothing already
    // pushed.
    if (!m_batches.empty()) {
        QList<SearchIndex::Document> batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_changed.notify_all();
        return batch;
    }
    if (m_error)
        std::rethrow_exception(m_error);
    return std::nullopt;
}

void SearchBatchQueue::stop()
{
    const std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_batches.clear();
    m_changed.notify_all();
}

} // namespace mirvale
