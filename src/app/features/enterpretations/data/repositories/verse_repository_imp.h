/*
 * Declares the database-backed verse repository, which holds the container by reference for its
 * database reads, so the container must outlive it.
 */
#pragma once

#include "features/enterpretations/domain/repositories/verse_repository.h"

namespace mirvale {

class Container;

class VerseRepositoryImp final : public VerseRepository
{
public:
    explicit VerseRepositoryImp(Container &container)
        : m_container(container)
    { }

    QCoro::Task<QList<Verse>> get(qint64 rangeId) override;
    [[nodiscard]] QString getPlaybackUrl(qint64 chapterNumber, qint64 verseNumber) const override;

private:
    Container &m_container;
};

} // namespace mirvale
