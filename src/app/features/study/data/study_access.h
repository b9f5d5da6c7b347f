#pragma once

#include "core/container/provider.h"
#include "core/services/serial_worker.h"
#include "features/study/data/study_store.h"

#include <functional>

namespace mirvale {

// The one way the views reach the study file: every read and write runs on a thread of the store's
// own, one after another in the order asked, so the window never waits for the disk and no two
// threads use the store at once. Gone, it has run everything asked of it first.
class StudyAccess
{
public:
    explicit StudyAccess(StudyStore &store);

    template<typename T>
    QCoro::Task<T> run(std::function<T(StudyStore &)> job)
    {
        StudyStore *store = &m_store;
        return m_worker.run<T>([store, job = std::move(job)] { return job(*store); });
    }
    void post(std::function<void(StudyStore &)> job);
    // Blocks until everything asked so far has run.
    void drain() { m_worker.drain(); }
    [[nodiscard]] QString path() const { return m_store.path(); }

private:
    StudyStore &m_store; // made before this (it is read first), so it outlives the worker's jobs
    SerialWorker m_worker;
};

extern const Provider<StudyAccess> studyAccessProvider;

} // namespace mirvale
