/*
 * Serves verses from a hash keyed by range id, filled directly or through addRange(). get() counts
 * the read, takes its copy of the verses and only then waits. Playback addresses are built from
 * the numbers alone, whatever the ranges hold.
 */
#pragma once

#include "features/enterpretations/domain/repositories/verse_repository.h"

#include <QCoro/QCoroTimer>
#include <QHash>

#include <chrono>

// Verses per range held in memory; reads complete after `delay`.
class FakeVerseRepository : public mirvale::VerseRepository
{
public:
    QHash<qint64, QList<mirvale::Verse>> ranges;
    std::chrono::milliseconds delay{0};
    int reads = 0;

    // Adds a range of consecutive verses of one chapter, each "آية <order>" unless a text is given.
    void addRange(qint64 rangeId, qint64 chapter, qint64 from, qint64 to, const QString &content = {})
    {
        QList<mirvale::Verse> verses;
        for (qint64 order = from; order <= to; ++order) {
            mirvale::VerseEntity::Fields f;
            // Distinct between chapters while order stays below 1000: chapter 2, verse 5 gets
            // 2005.
            f.id = chapter * 1000 + order;
            f.order = order;
            f.content = content.isEmpty() ? QStringLiteral("آية %1").arg(order) : content;
            f.cleanContent = f.content;
            f.chapterNumber = chapter;
            f.rangeId = rangeId;
            f.createdAt = f.updatedAt = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
            verses << mirvale::Verse(mirvale::VerseEntity(f));
        }
        // Replaces the verses of a range id already present; with from above to, the range is
        // stored empty.
        ranges.insert(rangeId, verses);
    }

    QCoro::Task<QList<mirvale::Verse>> get(qint64 rangeId) override
    {
        ++reads;
        // Delay and verses are taken before the suspension, so changes made during the wait affect
        // later reads only.
        const auto wait = delay;
        const QList<mirvale::Verse> result = ranges.value(rangeId);
        if (wait.count() > 0)
            co_await QCoro::sleepFor(wait);
        co_return result;
    }

    [[nodiscard]] QString getPlaybackUrl(qint64 chapterNumber, qint64 verseNumber) const override
    {
        // Both numbers are padded to three digits: chapter 2, verse 5 ends in 002005.mp3.
        return QStringLiteral("http://recitation.test/%1%2.mp3")
            .arg(chapterNumber, 3, 10, QLatin1Char('0'))
            .arg(verseNumber, 3, 10, QLatin1Char('0'));
    }
};
