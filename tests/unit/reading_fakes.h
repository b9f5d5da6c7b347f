/*
 * Serves chapter and range reads from memory, letting a test decide when a read finishes and
 * whether it fails. A read builds its result during the call and passes it to
 * FakeChapterRepository::later, which waits at the repository's gate and then returns the value or
 * throws. Each repository has its own gate, so chapter reads can be held while range reads go on.
 * Tests fill the range list, name the reads that should fail, and compare the recorded calls
 * afterwards.
 */
#pragma once

#include "features/enterpretations/domain/repositories/chapter_repository.h"
#include "features/enterpretations/domain/repositories/range_repository.h"

#include <QCoro/QCoroSignal>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QStringList>

#include <stdexcept>

// Holds reads back until the test opens it; an open gate lets every read through at once.
class ReadGate : public QObject
{
    Q_OBJECT
public:
    // Checked only on entry to pass(), so closing the gate does not stop a read that has already
    // gone through.
    bool closed = false;
    int waiting = 0;

    void open()
    {
        // Cleared before the signal: a read resumed by it may start another, which would otherwise
        // wait for a signal already sent.
        closed = false;
        emit opened();
    }
    // Lets the reads waiting now through; later ones wait again.
    void releaseWaiting() { emit opened(); }

    // With the gate open this finishes without suspending, since a QCoro task runs as soon as it
    // is called.
    QCoro::Task<> pass()
    {
        if (!closed)
            co_return;
        ++waiting;
        // The flag is not looked at again after waking, which is why releaseWaiting() can free
        // these reads while the gate stays closed.
        co_await qCoro(this, &ReadGate::opened);
        --waiting;
    }

signals:
    void opened();
};

// The verse count is independent of any ranges: chapter 2 says 7 verses here even when its ranges
// reach verse 20.
inline mirvale::Chapter fakeChapter(qint64 number, qint64 versesCount = 7)
{
    mirvale::ChapterEntity::Fields f;
    f.id = number;
    f.name = QStringLiteral("سورة %1").arg(number);
    f.decoratedName = f.name;
    f.versesCount = versesCount;
    f.type = QStringLiteral("Meccan");
    // A fixed moment, so chapters built from the same arguments carry the same dates.
    f.createdAt = f.updatedAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    return mirvale::Chapter(mirvale::ChapterEntity(f));
}

// Both verse bounds belong to the range. The text is taken by value, so the ids set on it below do
// not reach the caller's copy.
inline mirvale::Range fakeRange(qint64 id, qint64 chapter, qint64 from, qint64 to,
                                mirvale::RangeTranslationEntity::Fields text = {})
{
    mirvale::RangeEntity::Fields f;
    f.id = id;
    f.chapterNumber = chapter;
    f.fromVerseNumber = from;
    f.toVerseNumber = to;
    f.createdAt = f.updatedAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    mirvale::Range range(mirvale::RangeEntity{f});
    range.setChapter(fakeChapter(chapter));
    text.id = id;
    text.rangeId = id;
    text.languageId = 1;
    range.setTranslation(mirvale::RangeTranslation(mirvale::RangeTranslationEntity(text)));
    return range;
}

// Being noreturn, it can end a function that owes a value, as in getSingle when no id matches.
[[noreturn]] inline void throwMissing(const char *what) { throw std::runtime_error(what); }

// The reads record their calls outside the coroutine bodies (g++ 12 mishandles literals inside them).
class FakeChapterRepository : public mirvale::ChapterRepository
{
public:
    ReadGate gate;
    QStringList calls;
    QSet<QString> failing; // "chapter", "introduction"

    QCoro::Task<mirvale::Chapter> getSingle(qint64 chapterNumber) override
    {
        calls << QStringLiteral("chapter %1").arg(chapterNumber);
        // The failure flag is taken at the call, so clearing the set later does not rescue a read
        // already waiting.
        return later(&gate, fakeChapter(chapterNumber), failing.contains(QStringLiteral("chapter")));
    }

    QCoro::Task<mirvale::ChapterIntroduction> getIntroduction(qint64 chapterNumber) override
    {
        calls << QStringLiteral("introduction %1").arg(chapterNumber);
        mirvale::ChapterIntroductionEntity::Fields f;
        f.id = chapterNumber;
        f.chapterNumber = chapterNumber;
        f.title = QStringLiteral("Title %1").arg(chapterNumber);
        f.content = QStringLiteral("Content %1").arg(chapterNumber);
        return later(&gate, mirvale::ChapterIntroduction(mirvale::ChapterIntroductionEntity(f)),
                     failing.contains(QStringLiteral("introduction")));
    }

    // A read that fails raises after its turn at the gate, as a database error would.
    template<class T>
    static QCoro::Task<T> later(ReadGate *gate, T value, bool fails = false)
    {
        // The gate is held by pointer, so the repository must outlive the waiting read; the value
        // waits inside the coroutine.
        co_await gate->pass();
        if (fails)
            throwMissing("the database is gone");
        co_return value;
    }
};

// Ranges per chapter held in memory, in id order like the real repository.
class FakeRangeRepository : public mirvale::RangeRepository
{
public:
    // Reads keep this order, so tests add ranges by ascending id.
    QList<mirvale::Range> all;
    ReadGate gate;
    QStringList calls;     // page, single, neighbour and verse reads
    QList<qint64> counts;  // chapters counted
    QSet<QString> failing; // "get", "single", "count", "chapterRanges"

    bool fails(const char *read) const { return failing.contains(QString::fromLatin1(read)); }

    QList<mirvale::Range> ofChapter(qint64 chapter) const
    {
        QList<mirvale::Range> found;
        for (const auto &r : all)
            if (r.chapterNumber() == chapter)
                found << r;
        return found;
    }

    QCoro::Task<QList<mirvale::Range>> get(qint64 chapterNumber, qint64 limit, qint64 offset) override
    {
        calls << QStringLiteral("get %1 %2 %3").arg(chapterNumber).arg(limit).arg(offset);
        // An offset at the end gives an empty page: chapter 2 with three ranges and offset 3
        // returns nothing.
        return FakeChapterRepository::later(&gate, ofChapter(chapterNumber).mid(offset, limit), fails("get"));
    }

    QCoro::Task<mirvale::Range> getSingle(qint64 rangeId) override
    {
        calls << QStringLiteral("single %1").arg(rangeId);
        for (const auto &r : all)
            if (r.id() == rangeId)
                return FakeChapterRepository::later(&gate, r, fails("single"));
        // Thrown by the call itself, before the gate and outside any task.
        throwMissing("no such range");
    }

    QCoro::Task<qint64> getCount(qint64 chapterNumber) override
    {
        counts << chapterNumber;
        return FakeChapterRepository::later(&gate, qint64(ofChapter(chapterNumber).size()), fails("count"));
    }

    QCoro::Task<QList<mirvale::Range>> getChapterRanges(qint64 chapterNumber) override
    {
        calls << QStringLiteral("chapterRanges %1").arg(chapterNumber);
        // Copied through the entity part alone, so these ranges come without chapter or
        // translation.
        QList<mirvale::Range> bare;
        for (const auto &r : ofChapter(chapterNumber))
            bare << mirvale::Range(static_cast<const mirvale::RangeEntity &>(r));
        return FakeChapterRepository::later(&gate, bare, fails("chapterRanges"));
    }

    QCoro::Task<qint64> getVerseRangeId(qint64 chapterNumber, qint64 verseNumber) override
    {
        calls << QStringLiteral("verse %1 %2").arg(chapterNumber).arg(verseNumber);
        // Bounds are inclusive: with ranges 1-5 and 6-10, verse 10 falls in the second.
        for (const auto &r : ofChapter(chapterNumber))
            if (verseNumber >= r.fromVerseNumber() && verseNumber <= r.toVerseNumber())
                return FakeChapterRepository::later(&gate, r.id());
        throwMissing("no such verse");
    }

    QCoro::Task<mirvale::Either<mirvale::ServerFailure, bool>> report(QString, QString, QString, qint64) override
    {
        return FakeChapterRepository::later(&gate, mirvale::Either<mirvale::ServerFailure, bool>::right(true));
    }
    QCoro::Task<QList<mirvale::Range>> search(qint64, qint64, QString) override
    {
        return FakeChapterRepository::later(&gate, QList<mirvale::Range>());
    }
    QCoro::Task<qint64> searchResultCount(QString) override { return FakeChapterRepository::later(&gate, qint64(0)); }
};
