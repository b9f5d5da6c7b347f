/*
 * Stands in for the range repository in tests, answering from data the test fills in and recording
 * what was asked. A search or a count logs itself, waits at the gate if holdCalls is set, and only
 * then fails or answers, so a test can look at a request before its reply and choose when that
 * comes. The helper functions fix the wording of the log, which tests compare as plain strings.
 * Methods outside search and verse lookup return empty results or throw.
 */
#pragma once

#include "features/enterpretations/domain/repositories/range_repository.h"
#include "support/fake_share_facility.h"
#include "support/fake_url_opener.h"

#include <QCoro/QCoroSignal>
#include <QObject>
#include <QStringList>

#include <stdexcept>

// Opens held calls of the fake repository when released.
class Gate : public QObject
{
    Q_OBJECT
public:
    // Wakes whatever is waiting at this moment. A signal is not remembered, so a call that reaches
    // the gate later waits for the next release.
    void release() { emit released(); }
signals:
    void released();
};

namespace navigation_fakes {
// Kept out of the coroutine bodies (g++ 12 mishandles literals inside them).
inline QString call(const char *what, const QString &detail)
{
    return QString::fromLatin1(what) + QLatin1Char(' ') + detail;
}
inline QString pageCall(const QString &query, qint64 limit, qint64 offset)
{
    // For query "abc", limit 20 and offset 40 the entry reads "search abc 20 40".
    return call("search",
                query + QLatin1Char(' ') + QString::number(limit) + QLatin1Char(' ') + QString::number(offset));
}
inline QString verseCall(qint64 chapter, qint64 verse)
{
    return call("verse", QString::number(chapter) + QLatin1Char(':') + QString::number(verse));
}
[[noreturn]] inline void fail(const char *what) { throw std::runtime_error(what); }
inline const char *const kPageFailure = "the page could not be read";
inline const char *const kCountFailure = "the count could not be read";
inline const char *const kNoVerse = "no such verse";
inline const char *const kCountCall = "count";
} // namespace navigation_fakes

// A range repository for search and go-to-verse over an in-memory list of matching ranges. Every call
// is logged; a call can be held at a gate until the test releases it, or made to fail.
class FakeSearchRangeRepository : public mirvale::RangeRepository
{
public:
    QList<mirvale::Range> matches;
    QStringList calls;
    bool failCount = false;
    // No page starts at -1, so by default no search fails.
    int failSearchAtOffset = -1;
    // Read when a call starts; clearing it does not free calls already waiting, which need
    // gate.release().
    bool holdCalls = false;
    Gate gate;
    QHash<QPair<qint64, qint64>, qint64> verseRanges; // (chapter, verse) -> range id

    static mirvale::Range range(qint64 id, qint64 chapter = 2)
    {
        // Everything follows from the id: range(5) covers verses 5 to 6 of chapter 2 and has the
        // subject "主题 5", so tests can tell ranges apart by their text.
        mirvale::RangeEntity::Fields f;
        f.id = id;
        f.chapterNumber = chapter;
        f.fromVerseNumber = id;
        f.toVerseNumber = id + 1;
        mirvale::Range r{mirvale::RangeEntity(f)};
        mirvale::RangeTranslationEntity::Fields t;
        t.id = id;
        t.rangeId = id;
        t.subject = QStringLiteral("主题 %1").arg(id);
        t.translation = QStringLiteral("<p>译文 %1</p>").arg(id);
        r.setTranslation(mirvale::RangeTranslation(mirvale::RangeTranslationEntity(t)));
        return r;
    }

    QCoro::Task<QList<mirvale::Range>> search(qint64 limit, qint64 offset, QString query) override
    {
        // Logged before any waiting, so a held call is already visible to the test.
        calls << navigation_fakes::pageCall(query, limit, offset);
        if (holdCalls)
            co_await qCoro(&gate, &Gate::released);
        // Decided after the gate, so a test can still choose failure while the call is held.
        if (offset == failSearchAtOffset)
            navigation_fakes::fail(navigation_fakes::kPageFailure);
        // The query does not filter. mid() returns a shorter list on the last page and an empty
        // one past the end.
        co_return matches.mid(offset, limit);
    }

    QCoro::Task<qint64> searchResultCount(QString query) override
    {
        calls << navigation_fakes::call(navigation_fakes::kCountCall, query);
        if (holdCalls)
            co_await qCoro(&gate, &Gate::released);
        if (failCount)
            navigation_fakes::fail(navigation_fakes::kCountFailure);
        co_return matches.size();
    }

    QCoro::Task<qint64> getVerseRangeId(qint64 chapterNumber, qint64 verseNumber) override
    {
        calls << navigation_fakes::verseCall(chapterNumber, verseNumber);
        // Does not look at holdCalls, so a verse lookup finishes without a release.
        const auto it = verseRanges.constFind({chapterNumber, verseNumber});
        if (it == verseRanges.constEnd())
            navigation_fakes::fail(navigation_fakes::kNoVerse);
        co_return *it;
    }

    QCoro::Task<QList<mirvale::Range>> get(qint64, qint64, qint64) override { co_return {}; }
    // Without co_await or co_return this is an ordinary function, so the exception reaches the
    // caller at once instead of being kept in the task.
    QCoro::Task<mirvale::Range> getSingle(qint64) override { throw std::logic_error("not used"); }
    QCoro::Task<qint64> getCount(qint64) override { co_return 0; }
    QCoro::Task<QList<mirvale::Range>> getChapterRanges(qint64) override { co_return {}; }
    QCoro::Task<mirvale::Either<mirvale::ServerFailure, bool>> report(QString, QString, QString, qint64) override
    {
        throw std::logic_error("not used");
    }
};
