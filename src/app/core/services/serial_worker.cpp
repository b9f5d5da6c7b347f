/*
 * Runs queued jobs one after another on a thread owned by the worker. post() fills the queue,
 * loop() empties it with the lock released during each job, and the destructor waits until the
 * queue has run dry.
 */
#include "core/services/serial_worker.h"
#include "core/diagnostics/log_categories.h"

#include <QThread>

#include <QDebug>

namespace mirvale {

SerialWorker::SerialWorker(const QString &name)
    : m_thread(QThread::create([this] { loop(); }))
{
    m_thread->setObjectName(name);
    m_thread->start();
}

SerialWorker::~SerialWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread->wait();
}

void SerialWorker::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SerialWorker::drain()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void SerialWorker::loop()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) // stopping, and every job given has run
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set before the lock is released, so that drain() does not take an empty queue for
        // finished work. A job must not call drain() itself: it would wait for its own end.
        m_busy = true;
        lock.unlock();
        try {
            job();
        } catch (const std::exception &e) {
            qCWarning(lcApp, "%s: a job failed: %s", qPrintable(QThread::currentThread()->objectName()), e.what());
        }
        lock.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

} // namespace mirvale
