/*
 * Follows one range's holder for a page and turns its state into a card and simple properties.
 * watch() binds the holder once the container is ready and the id is positive, whichever comes
 * last. Holder and script changes both pass through onStateChanged(), which rebuilds the cached
 * card and then emits the signals; most other getters read the live state when asked.
 */
#include "features/enterpretations/presentation/components/reading/range_watch.h"
#include "route_names.h"

#include "core/services/navigation_service.h"
#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "features/enterpretations/presentation/components/reading/chapter_titles.h"
#include "features/enterpretations/presentation/models/range_card.h"
#include "features/enterpretations/presentation/components/reading/reading_actions.h"
#include "features/enterpretations/presentation/providers/chapter_number_provider.h"
#include "features/settings/presentation/providers/script_provider.h"

namespace mirvale {

RangeWatch::RangeWatch(QObject *parent)
    : ContainerElement(parent)
{
}

void RangeWatch::containerReady()
{
    connect(&container()->read(scriptProvider), &ScriptNotifier::stateChanged, this, &RangeWatch::onStateChanged);
    watch();
}

void RangeWatch::setRangeId(int rangeId)
{
    if (rangeId == m_rangeId)
        return;
    m_rangeId = rangeId;
    emit rangeIdChanged();
    watch();
}

void RangeWatch::watch()
{
    if (!ready() || m_rangeId <= 0)
        return;
    m_holder.watch(*container(), rangeProvider, qint64(m_rangeId), this, &RangeWatch::onStateChanged);
    // Run once by hand so that the card and loading flag fit the holder just bound without waiting
    // for its next change.
    onStateChanged();
}

void RangeWatch::onStateChanged()
{
    const RangeState *s = state();
    // loading() answers from the live state, so the earlier answer has to come from the field.
    const bool wasLoading = m_wasLoading;
    m_card = s && s->range ? RangeCard::of(*s->range, &container()->read(scriptProvider)) : RangeCard();
    m_wasLoading = loading();
    // Loading first: the page drops or builds its content on it before the content sees the new range.
    if (wasLoading != m_wasLoading)
        emit loadingChanged();
    emit stateChanged();
}

const RangeState *RangeWatch::state() const { return m_holder ? &m_holder->state() : nullptr; }

// No holder counts as loading, which agrees with m_wasLoading starting as true: a first read in
// progress emits no loadingChanged.
bool RangeWatch::loading() const { return !state() || state()->loading; }
bool RangeWatch::failed() const { return state() && state()->failed; }
bool RangeWatch::hasRange() const { return state() && state()->range.has_value(); }

void RangeWatch::retry()
{
    if (m_holder && failed())
        fireAndForget(m_holder->load(), QStringLiteral("Reading a range again"));
}

int RangeWatch::chapterNumber() const
{
    const RangeState *s = state();
    if (!s || !s->range)
        return 0;
    // The id of the attached chapter is preferred; without one the range's own chapter number
    // serves.
    return int(s->range->hasChapter() ? s->range->chapter().id() : s->range->chapterNumber());
}

int RangeWatch::versesCount() const
{
    const RangeState *s = state();
    // The count is known just from an attached chapter, so 0 also means that none came with the
    // range.
    return s && s->range && s->range->hasChapter() ? int(s->range->chapter().versesCount()) : 0;
}

QString RangeWatch::chapterTitle() const
{
    const int chapter = chapterNumber();
    return chapter > 0 ? ChapterTitles::buttonText(chapter) : QString();
}

bool RangeWatch::showsArrows() const { return state() && !state()->chapterRanges.isEmpty(); }

void RangeWatch::syncChapterNumber()
{
    // Both state tests are needed: a failed read is no longer loading, yet may have left no range.
    if (!container() || loading() || !hasRange())
        return;
    container()->read(chapterNumberProvider).setValue(chapterNumber());
}

void RangeWatch::openChapter()
{
    if (container() && !loading() && hasRange())
        container()->read(navigationServiceProvider).open(routes::chapter, chapterNumber());
}

} // namespace mirvale
