/*
 * Puts the study store behind one worker thread. The provider builds the access over the
 * container's store, and a posted job runs on that thread with the store handed to it.
 */
#include "features/study/data/study_access.h"

#include "core/container/container.h"

namespace mirvale {

const Provider<StudyAccess> studyAccessProvider{
    "studyAccess", [](Container &c) { return std::make_shared<StudyAccess>(c.read(studyStoreProvider)); }};

StudyAccess::StudyAccess(StudyStore &store)
    : m_store(store)
    , m_worker(QStringLiteral("mirvale-study"))
{
}

void StudyAccess::post(std::function<void(StudyStore &)> job)
{
    StudyStore *store = &m_store;
    m_worker.post([store, job = std::move(job)] { job(*store); });
}

} // namespace mirvale
