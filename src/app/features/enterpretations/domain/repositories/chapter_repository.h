#pragma once

#include "core/container/provider.h"
#include "features/enterpretations/data/models/chapter.h"
#include "features/enterpretations/data/models/chapter_introduction.h"

#include <QCoro/QCoroTask>

namespace mirvale {

// Chapters and their introductions. Reads raise their errors, including a single-row read that
// finds no row or several.
class ChapterRepository
{
public:
    virtual ~ChapterRepository() = default;
    virtual QCoro::Task<Chapter> getSingle(qint64 chapterNumber) = 0;
    // The one introduction of the chapter, of whatever language.
    virtual QCoro::Task<ChapterIntroduction> getIntroduction(qint64 chapterNumber) = 0;
};

extern const Provider<ChapterRepository> chapterRepositoryProvider;

} // namespace mirvale
