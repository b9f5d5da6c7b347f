#pragma once

#include "core/container/provider.h"
#include "core/container/state_holder.h"
#include "features/enterpretations/presentation/states/chapter_state.h"

#include <QCoro/QCoroTask>

namespace mirvale {

class Container;

// Reads one chapter, its introduction and the number of its ranges, then, page by page, its ranges.
// At most one page request runs at a time; a chapter with k ranges is complete after k + 1 requests.
// A failed read is logged; calling the same operation again tries once more. A failed chapter read
// ends with neither `loading` nor a chapter, a failed page read in `failed`.
class ChapterProvider : public StateHolder<ChapterState>
{
    Q_OBJECT
public:
    // Starts load() at once, without waiting for it.
    ChapterProvider(Container &container, qint64 chapterNumber);

    [[nodiscard]] qint64 chapterNumber() const { return m_chapterNumber; }

    QCoro::Task<> load();
    // Does nothing while a page request runs.
    QCoro::Task<> loadNextRange();

private:
    struct ChapterParts
    {
        std::optional<Chapter> chapter;
        std::optional<ChapterIntroduction> introduction;
        qint64 total = -1;
    };
    // The chapter, its introduction and its count; stops where the holder is discarded.
    QCoro::Task<ChapterParts> readChapter();

    Container &m_container;
    qint64 m_chapterNumber;
};

extern const FamilyProvider<ChapterProvider, qint64> chapterProvider;

} // namespace mirvale
