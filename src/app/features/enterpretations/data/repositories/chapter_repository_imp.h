/*
 * Declares the database-backed chapter repository, which keeps only a reference to the container
 * and reads the database service from it, so the container must outlive it.
 */
#pragma once

#include "features/enterpretations/domain/repositories/chapter_repository.h"

namespace mirvale {

class Container;

class ChapterRepositoryImp final : public ChapterRepository
{
public:
    explicit ChapterRepositoryImp(Container &container)
        : m_container(container)
    { }

    QCoro::Task<Chapter> getSingle(qint64 chapterNumber) override;
    QCoro::Task<ChapterIntroduction> getIntroduction(qint64 chapterNumber) override;

private:
    Container &m_container;
};

} // namespace mirvale
