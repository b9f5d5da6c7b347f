#include "features/enterpretations/presentation/components/reading/chapter_watch.h"
#include "route_names.h"

#include "core/services/navigation_service.h"
#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/diagnostics/startup_timing.h"
#include "features/enterpretations/presentation/components/reading/reading_actions.h"
#include "features/enterpretations/presentation/components/reading/scroll_paging.h"
#include "features/enterpretations/presentation/providers/chapter_number_provider.h"
#include "features/enterpretations/presentation/providers/resume_provider.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <QQuickItem>

namespace mirvale {

namespace {
QString pageWhat() { return QStringLiteral("Reading a page of a chapter's ranges"); }
QString loadWhat() { return QStringLiteral("Reading a chapter again"); }
// How long the view stands still before its place is kept.
constexpr int kPlaceDelayMs = 400;
// The step down the view when looking for the first card below the introduction.
constexpr qreal kProbeStep = 16;
// How near the start a view still counts as at the start.
constexpr qreal kStartZone = 100;

// The y, in the list's content, where the range the reader is on sits: a third of the way down.
qreal readingLine(const QQuickItem &list) { return list.property("contentY").toReal() + list.height() / 3; }

// The row whose card covers the list's middle at content y; -1 where there is none.
int rowAt(QQuickItem &list, qreal y)
{
    int row = -1;
    QMetaObject::invokeMethod(&list, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, list.width() / 2),
                              Q_ARG(qreal, y));
    return row;
}
} // namespace

ChapterWatch::ChapterWatch(QObject *parent)
    : ContainerElement(parent)
{
    m_placeTimer.setSingleShot(true);
    m_placeTimer.setInterval(kPlaceDelayMs);
    connect(&m_placeTimer, &QTimer::timeout, this, &ChapterWatch::recordPlace);
}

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
    m_pagingScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pagingScheduled = false;
            pageOnward();
        },
        Qt::QueuedConnection);
}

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

void ChapterWatch::firstFrameDrawn()
{
    if (!m_holder)
        return;
    StartupTiming::mark(QStringLiteral("chapter %1 first frame").arg(m_chapterNumber));
    m_firstFrameDrawn = true;
    container()->read(chapterNumberProvider).setValue(m_chapterNumber);
    fireAndForget(m_holder->loadNextRange(), pageWhat());
}

void ChapterWatch::scrolled(QQuickItem *flickable)
{
    const ScrollPaging::Extent extent = ScrollPaging::extentOf(flickable);
    scrolledTo(extent.position, extent.maxExtent);
}

void ChapterWatch::scrolledTo(qreal position, qreal maxExtent)
{
    // After a failure the list's own growth would ask again and again; only retry asks again.
    if (m_holder && m_firstFrameDrawn && !failed() && ScrollPaging::shouldLoad(position, maxExtent, isEnd()))
        fireAndForget(m_holder->loadNextRange(), pageWhat());
}

QVariant ChapterWatch::rangeAt(int row) const
{
    if (row < 0 || row >= m_ranges.loadedCount())
        return {};
    return m_ranges.card(row);
}

QVariant ChapterWatch::rangeInView(QQuickItem *list) const
{
    return list ? rangeAt(rowAt(*list, readingLine(*list))) : QVariant();
}

QVariant ChapterWatch::rangeToActOn(QQuickItem *list) const
{
    if (!list)
        return {};
    const qreal bottom = list->property("contentY").toReal() + list->height();
    for (qreal y = readingLine(*list); y < bottom; y += kProbeStep) {
        if (const int row = rowAt(*list, y); row >= 0)
            return rangeAt(row);
    }
    return {};
}

void ChapterWatch::viewMoved(QQuickItem *list)
{
    m_list = list;
    m_placeTimer.start();
}

void ChapterWatch::recordPlace()
{
    if (!m_list || !m_list->isVisible() || !container())
        return;
    ResumeReading &resume = container()->read(resumeReadingProvider);
    const qreal line = readingLine(*m_list);
    const int row = rowAt(*m_list, line);
    if (const QVariantMap range = rangeAt(row).toMap(); !range.isEmpty()) {
        resume.record(range.value(QStringLiteral("chapterNumber")).toInt(),
                      range.value(QStringLiteral("fromVerseNumber")).toInt(),
                      range.value(QStringLiteral("toVerseNumber")).toInt());
        return;
    }
    const auto *header = m_list->property("headerItem").value<QQuickItem *>();
    const qreal introductionEnd = m_list->property("originY").toReal() + (header ? header->height() : 0);
    // A placeholder below the introduction changes nothing: its range is not known yet.
    if (row < 0 || line < introductionEnd)
        resume.record(m_chapterNumber, 0, 0);
}

void ChapterWatch::showStart(QQuickItem *list) const
{
    if (list)
        list->setProperty("contentY", list->property("originY").toReal() - list->property("topMargin").toReal());
}

void ChapterWatch::headerResized(QQuickItem *list, qreal previousHeight)
{
    if (!list || list->property("moving").toBool())
        return;
    // The first card sits at 0 in the list's content and the header just above it, so the view's
    // distance from the start before the change is measured against the header's old height.
    const qreal fromStart = list->property("contentY").toReal() + list->property("topMargin").toReal() + previousHeight;
    if (fromStart >= kStartZone)
        return;
    QMetaObject::invokeMethod(
        this, [this, list = QPointer<QQuickItem>(list)] { showStart(list); }, Qt::QueuedConnection);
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
