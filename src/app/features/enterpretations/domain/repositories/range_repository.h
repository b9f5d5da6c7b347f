#pragma once

#include "core/container/provider.h"
#include "core/errors/either.h"
#include "core/errors/server_failure.h"
#include "features/enterpretations/data/models/range.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace mirvale {

// Ranges with their Chinese commentary, search over verses and commentary, and notes about a range.
class RangeRepository
{
public:
    virtual ~RangeRepository() = default;

    // One page of the chapter's ranges that have a Chinese commentary, chapter and translation assigned.
    virtual QCoro::Task<QList<Range>> get(qint64 chapterNumber, qint64 limit, qint64 offset) = 0;
    // The range with its chapter and Chinese translation; exactly one joined row must exist.
    virtual QCoro::Task<Range> getSingle(qint64 rangeId) = 0;
    // How many ranges get() returns for the chapter over all offsets.
    virtual QCoro::Task<qint64> getCount(qint64 chapterNumber) = 0;
    // Every range of the chapter, nothing assigned.
    virtual QCoro::Task<QList<Range>> getChapterRanges(qint64 chapterNumber) = 0;
    // The range that holds the verse; exactly one verse row must match.
    virtual QCoro::Task<qint64> getVerseRangeId(qint64 chapterNumber, qint64 verseNumber) = 0;
    // Sends a note about a range. Never raises for transport or server failures: those come back
    // as a ServerFailure with a translated message.
    virtual QCoro::Task<Either<ServerFailure, bool>> report(QString email, QString name, QString note,
                                                            qint64 rangeId) = 0;
    // One page of the ranges whose verses or Chinese commentary contain the query, compared in the
    // search's normalised form (SearchText); every character of the query means itself.
    virtual QCoro::Task<QList<Range>> search(qint64 limit, qint64 offset, QString query) = 0;
    // How many ranges search() returns over all offsets.
    virtual QCoro::Task<qint64> searchResultCount(QString query) = 0;
};

extern const Provider<RangeRepository> rangeRepositoryProvider;

} // namespace mirvale
