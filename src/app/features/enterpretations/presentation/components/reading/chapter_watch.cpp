/*
 * Connects a chapter screen to its provider: state changes fill the row model and are passed on as
 * signals, while rows coming into view, scrolling and the first drawn frame lead to requests for
 * further pages. Nothing is watched until both a container and a positive chapter number are
 * there, in either order. Paging is a loop through the event queue: a finished page changes the
 * state, which schedules a check, which may ask for the next page. The same element waits for the
 * list to stand still and then records the reader's place, as a range or as the chapter alone.
 */
#include "features/enterpretations/presentation/components/reading/chapter_watch.h"
#include "route_names.h"

#include "core/services/navigation_service.h"
#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/diagnostics/startup_timing.h"
#include "features/enterpretations/presentation/components/reading/list_geometry.h"
#include "features/enterpretations/presentation/components/reading/reading_actions.h"
#include "features/enterpretations/presentation/components/reading/scroll_paging.h"
#include "features/enterpretations/presentation/providers/chapter_number_provider.h"
#include "features/enterpretations/presentation/providers/resume_provider.h"
#include "features/settings/presentation/providers/script_provider.h"

namespace mirvale {

namespace {
QString pageWhat() { return QStringLiteral("Reading a page of a chapter's ranges"); }
QString loadWhat() { return QStringLiteral("Reading a chapter again"); }
// How long the view stands still before its place is kept.
constexpr int kPlaceDelayMs = 400;
} // namespace

ChapterWatch::ChapterWatch(QObject *parent)
    : ContainerElement(parent)
{
    // Single shot, so one pause in scrolling gives one placeDue rather than one every interval.
    m_placeTimer.setSingleShot(true);
    m_placeTimer.setInterval(kPlaceDelayMs);
    connect(&m_placeTimer, &QTimer::timeout, this, &ChapterWatch::placeDue);
}

// The model gets the script before watch() fills it with rows. A script change is passed on as
// stateChanged, which makes bindings read the introduction's title and content again through
// shown().
void ChapterWatch::containerReady()
{
    ScriptNotifier &script = container()->read(scriptProvider);
    m_ranges.setScript(&script);
    connect(&script, &ScriptNotifier::stateChanged, this, &ChapterWatch::stateChanged);
    watch();
}

void ChapterWatch::setChapterNumber(int chapterNumber)
{
    if (chapterNumber == m_chapterNumber)
        return;
    m_chapterNumber = chapterNumber;
    emit chapterNumberChanged();
    watch();
}

// Called from both containerReady() and setChapterNumber(); whichever comes last gets past the
// guard. The wanted row is reset because it counted rows of the chapter watched before.
// onStateChanged() is then run by hand, so the rows and properties take up whatever state the
// holder already has.
void ChapterWatch::watch()
{
    if (!ready() || m_chapterNumber <= 0)
        return;
    m_wantedRow = -1;
    m_holder.watch(*container(), chapterProvider, qint64(m_chapterNumber), this, &ChapterWatch::onStateChanged);
    onStateChanged();
}

void ChapterWatch::onStateChanged()
{
    if (const ChapterState *s = state()) {
        // Every range counted has its row from the start; at the end the rows are the ranges read.
        m_ranges.setRanges(s->ranges, s->isEnd ? s->ranges.size() : s->total);
        if (!m_shownMarked && !s->ranges.isEmpty()) {
            m_shownMarked = true;
            StartupTiming::mark(QStringLiteral("chapter %1 first page read").arg(m_chapterNumber));
            StartupTiming::markAfterNextFrame(QStringLiteral("chapter %1 shown").arg(m_chapterNumber));
        }
    }
    // Compared with the remembered values before they are overwritten below. A missing state
    // counts as loading and m_wasLoading starts true, so a first state that is still loading,
    // without a chapter, emits no loadingChanged.
    const bool flipped = m_wasLoading != loading() || m_hadChapter != hasChapter();
    m_wasLoading = loading();
    m_hadChapter = hasChapter();
    emit stateChanged();
    if (flipped)
        emit loadingChanged();
    schedulePaging();
}

void ChapterWatch::schedulePaging()
{
    if (m_pagingScheduled)
        return;
    // Many calls in one pass of the event loop collapse into one queued check. The flag is cleared
    // before pageOnward() runs, so a state change caused by that very call can queue the next
    // check.
    m_pagingScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pagingScheduled = false;
            pageOnward();
        },
        Qt::QueuedConnection);
}

// Asks for one page at most; the state change that page brings leads back here until offset has
// passed the wanted row. With row 12 wanted, an offset of 10 asks again and an offset of 20 stops.
// With a total of 40 and row 39 wanted, the target becomes 40, so an offset of 40 asks once more.
// A negative total leaves the row itself as the target.
void ChapterWatch::pageOnward()
{
    const ChapterState *s = state();
    if (!s || !m_firstFrameDrawn || s->failed || s->isEnd || s->rangesLoading || m_wantedRow < 0)
        return;
    // The last row also wants the empty page after it, which ends the list.
    const qint64 wanted = s->total >= 0 && m_wantedRow + 1 >= s->total ? s->total : m_wantedRow;
    if (s->offset <= wanted)
        fireAndForget(m_holder->loadNextRange(), pageWhat());
}

// The wanted row only grows while a chapter is watched: rows 5, 9 and 7 shown in turn leave it at
// 9. A row shown before the first frame is remembered, and the state changes after that frame pick
// it up.
void ChapterWatch::rowShown(int row)
{
    if (row <= m_wantedRow)
        return;
    m_wantedRow = row;
    // Rows come into view while the list is being built: asking for a page then would change the
    // state the list's own bindings are still reading.
    schedulePaging();
}

void ChapterWatch::retry()
{
    if (!m_holder)
        return;
    // The first page is asked for with the chapter, so both may have failed: one press reads both.
    if (chapterFailed())
        fireAndForget(m_holder->load(), loadWhat());
    if (failed())
        fireAndForget(m_holder->loadNextRange(), pageWhat());
}

// Null until a holder is watched. The accessors below then fall back to loading, with no chapter,
// no failure and zero counts, which also keeps chapterFailed() false at that stage.
const ChapterState *ChapterWatch::state() const { return m_holder ? &m_holder->state() : nullptr; }

bool ChapterWatch::loading() const { return !state() || state()->loading; }
bool ChapterWatch::rangesLoading() const { return state() && state()->rangesLoading; }
bool ChapterWatch::isEnd() const { return state() && state()->isEnd; }
bool ChapterWatch::failed() const { return state() && state()->failed; }
bool ChapterWatch::hasChapter() const { return state() && state()->chapter.has_value(); }
int ChapterWatch::offset() const { return state() ? int(state()->offset) : 0; }

int ChapterWatch::versesCount() const { return state() && state()->chapter ? int(state()->chapter->versesCount()) : 0; }

QString ChapterWatch::shown(const QString &text, bool html) const
{
    Container *c = ready() ? container() : nullptr;
    if (!c)
        return text;
    ScriptNotifier &script = c->read(scriptProvider);
    return html ? script.html(text) : script.text(text);
}

QString ChapterWatch::introductionTitle() const
{
    return state() && state()->chapterIntroduction ? shown(state()->chapterIntroduction->title()) : QString();
}

QString ChapterWatch::introductionContent() const
{
    return state() && state()->chapterIntroduction ? shown(state()->chapterIntroduction->content(), true) : QString();
}

// Setting the flag opens the gate that pageOnward() and scrolledTo() check. The first page is
// asked for directly, since pageOnward() does nothing while no row is wanted. Without a holder the
// call is ignored and the gate stays shut.
void ChapterWatch::firstFrameDrawn()
{
    if (!m_holder)
        return;
    StartupTiming::mark(QStringLiteral("chapter %1 first frame").arg(m_chapterNumber));
    m_firstFrameDrawn = true;
    container()->read(chapterNumberProvider).setValue(m_chapterNumber);
    fireAndForget(m_holder->loadNextRange(), pageWhat());
}

void ChapterWatch::scrolled(qreal contentY, qreal originY, qreal topMargin, qreal bottomMargin, qreal contentHeight,
                            qreal height)
{
    const ScrollPaging::Extent extent =
        ScrollPaging::extentOf(contentY, originY, topMargin, bottomMargin, contentHeight, height);
    scrolledTo(extent.position, extent.maxExtent);
}

void ChapterWatch::scrolledTo(qreal position, qreal maxExtent)
{
    // After a failure the list's own growth would ask again and again; only retry asks again.
    if (m_holder && m_firstFrameDrawn && !failed() && ScrollPaging::shouldLoad(position, maxExtent, isEnd()))
        fireAndForget(m_holder->loadNextRange(), pageWhat());
}

// Rows from loadedCount() on are placeholders: with 12 ranges read out of 40 rows, row 11 gives
// its card and row 12 an empty value.
QVariant ChapterWatch::rangeAt(int row) const
{
    if (row < 0 || row >= m_ranges.loadedCount())
        return {};
    return QVariant::fromValue(m_ranges.card(row));
}

qreal ChapterWatch::readingLine(qreal contentY, qreal height) const
{
    return ListGeometry::readingLine(contentY, height);
}

qreal ChapterWatch::startY(qreal originY, qreal topMargin) const { return ListGeometry::startY(originY, topMargin); }

bool ChapterWatch::wasAtStart(qreal contentY, qreal topMargin, qreal previousHeight) const
{
    return ListGeometry::wasAtStart(contentY, topMargin, previousHeight);
}

qreal ChapterWatch::playLine(qreal contentY, qreal height) const { return ListGeometry::playLine(contentY, height); }

int ChapterWatch::rowToActOn(int rowOnLine, qreal line, qreal introductionEnd, qreal viewBottom) const
{
    return ListGeometry::rowToActOn(rowOnLine, line, introductionEnd, viewBottom);
}

// Starting a running timer restarts it, so moves at 0 and 300 ms give a single placeDue at about
// 700 ms.
void ChapterWatch::viewMoved() { m_placeTimer.start(); }

// The screen's answer to placeDue. A range that has been read is recorded with its verse span; row
// -1, or a placeholder while the reading line is still over the introduction, records the chapter
// with verses 0 and 0. A placeholder further down records nothing, so the place kept earlier
// stands.
void ChapterWatch::keepPlace(int rowOnLine, qreal readingLine, qreal introductionEnd)
{
    if (!container())
        return;
    ResumeReading &resume = container()->read(resumeReadingProvider);
    const bool read = rowOnLine >= 0 && rowOnLine < m_ranges.loadedCount();
    switch (ListGeometry::placeOf(rowOnLine, read, readingLine, introductionEnd)) {
    case ListGeometry::Place::Range: {
        const RangeCard range = m_ranges.card(rowOnLine);
        resume.record(range.chapterNumber, range.fromVerseNumber, range.toVerseNumber);
        return;
    }
    case ListGeometry::Place::Chapter: resume.record(m_chapterNumber, 0, 0); return;
    case ListGeometry::Place::Unknown: return;
    }
}

void ChapterWatch::goToPreviousChapter()
{
    if (container() && hasPreviousChapter())
        container()->read(navigationServiceProvider).openAlone(routes::chapter, m_chapterNumber - 1);
}

void ChapterWatch::goToNextChapter()
{
    if (container() && hasNextChapter())
        container()->read(navigationServiceProvider).openAlone(routes::chapter, m_chapterNumber + 1);
}

} // namespace mirvale
