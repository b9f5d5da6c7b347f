#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>

class QThread;

namespace mirvale {

// One thread of its own that runs the jobs it is given one at a time, in the order given: file writes
// that may wait on a slow disk go here so the window never waits for them. Destroying the worker
// finishes every job already given before it returns, so nothing asked for before the program ends
// is lost.
class SerialWorker
{
public:
    explicit SerialWorker(const QString &name);
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    // Queues the job; nobody waits for it.
    void post(std::function<void()> job);

    // Queues the job; the task completes on the caller's thread with its result, or rethrows what it
    // threw. The job runs even if nobody awaits the task.
    template<typename T>
    QCoro::Task<T> run(std::function<T()> job)
    {
        auto promise = std::make_shared<QPromise<T>>();
        QFuture<T> future = promise->future();
        promise->start();
        post([promise, job = std::move(job)] {
            try {
                if constexpr (std::is_void_v<T>)
                    job();
                else
                    promise->addResult(job());
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        return outcome(std::move(future));
    }

    // Blocks until every job given so far has run (for tests and for the end of the program).
    void drain();

private:
    // The awaiting half of run(), which is no coroutine: g++ 12 mishandles a lambda's captures in a coroutine's
    // parameters and co_await operands.
    template<typename T>
    static QCoro::Task<T> outcome(QFuture<T> future)
    {
        if constexpr (std::is_void_v<T>) {
            co_await future;
            future.waitForFinished(); // rethrows the job's exception
        } else {
            co_return co_await future;
        }
    }

    void loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::unique_ptr<QThread> m_thread;
};

} // namespace mirvale
