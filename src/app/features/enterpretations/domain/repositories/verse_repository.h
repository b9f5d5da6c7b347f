#pragma once

#include "core/container/provider.h"
#include "features/enterpretations/data/models/verse.h"

#include <QCoro/QCoroTask>
#include <QList>

namespace mirvale {

// The verses of a range and the address of a verse's recitation.
class VerseRepository
{
public:
    virtual ~VerseRepository() = default;
    // The range's verses, first verse first; empty for a range without verses.
    virtual QCoro::Task<QList<Verse>> get(qint64 rangeId) = 0;
    // The recitation base URL, "/", the chapter and verse numbers padded to three digits, ".mp3".
    [[nodiscard]] virtual QString getPlaybackUrl(qint64 chapterNumber, qint64 verseNumber) const = 0;
};

extern const Provider<VerseRepository> verseRepositoryProvider;

} // namespace mirvale
