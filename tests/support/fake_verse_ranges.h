/*
 * Finds the range of a verse by searching the ranges of a FakeVerseRepository. That fake is
 * shared, not copied, so ranges added to it later are found by the next lookup.
 */
#pragma once

#include "features/enterpretations/domain/repositories/range_repository.h"
#include "support/fake_verse_repository.h"

#include <memory>
#include <stdexcept>

// Which range holds a verse, answered from a verse fake's ranges; the other reads are empty.
class FakeVerseRanges : public mirvale::RangeRepository
{
public:
    explicit FakeVerseRanges(std::shared_ptr<FakeVerseRepository> verses)
        : m_verses(std::move(verses))
    {
    }

    QCoro::Task<qint64> getVerseRangeId(qint64 chapterNumber, qint64 verseNumber) override
    {
        // Verse numbers repeat from chapter to chapter, so both numbers must match: with verses 1
        // to 5 of chapter 2 under range 7, (2, 3) gives 7.
        for (auto it = m_verses->ranges.cbegin(); it != m_verses->ranges.cend(); ++it)
            for (const mirvale::Verse &v : it.value())
                if (v.chapterNumber() == chapterNumber && v.order() == verseNumber)
                    co_return it.key();
        throw std::runtime_error("no such verse");
    }
    QCoro::Task<QList<mirvale::Range>> get(qint64, qint64, qint64) override { co_return {}; }
    // Without a co_ keyword this is a plain function, so the exception leaves the call itself; the
    // one in getVerseRangeId() comes out when its task is awaited.
    QCoro::Task<mirvale::Range> getSingle(qint64) override { throw std::logic_error("not kept here"); }
    QCoro::Task<qint64> getCount(qint64) override { co_return 0; }
    QCoro::Task<QList<mirvale::Range>> getChapterRanges(qint64) override { co_return {}; }
    QCoro::Task<mirvale::Either<mirvale::ServerFailure, bool>> report(QString, QString, QString, qint64) override
    {
        co_return mirvale::Either<mirvale::ServerFailure, bool>::right(true);
    }
    QCoro::Task<QList<mirvale::Range>> search(qint64, qint64, QString) override { co_return {}; }
    QCoro::Task<qint64> searchResultCount(QString) override { co_return 0; }

private:
    std::shared_ptr<FakeVerseRepository> m_verses;
};
