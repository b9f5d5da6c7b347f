/*
 * Follows the sending of a note for one range, keeps its draft and loads the range's title.
 * setRangeId() and containerReady() both lead to watch(), which returns until the element is
 * ready, so the two may come in either order. While nothing is watched, the state getters answer
 * false or an empty text.
 */
#include "features/enterpretations/presentation/components/note/range_reporter_watch.h"

#include "core/container/fire_and_forget.h"
#include "core/services/localization.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/presentation/components/reading/chapter_titles.h"

#include <QLocale>

namespace mirvale {

RangeReporterWatch::RangeReporterWatch(QObject *parent)
    : ContainerElement(parent)
{
}

void RangeReporterWatch::setRangeId(qint64 rangeId)
{
    if (rangeId == m_rangeId)
        return;
    m_rangeId = rangeId;
    emit rangeIdChanged();
    watch();
}

void RangeReporterWatch::containerReady() { watch(); }

void RangeReporterWatch::watch()
{
    if (!ready())
        return;
    m_holder.watch(*container(), rangeReporterProvider, m_rangeId, this, [this] {
        emit stateChanged();
        // The callback runs for state changes of other kinds too, so m_wasSent picks out the step
        // from unsent to sent. The draft is discarded before noteSent is emitted, so a listener
        // does not find it still kept.
        const bool sentNow = m_holder->state().sent;
        if (sentNow != m_wasSent) {
            m_wasSent = sentNow;
            if (sentNow) {
                container()->read(noteDraftsProvider).discard(m_rangeId);
                emit noteSent();
            }
        }
    });
    // The earlier range's title is cleared at once, because the new one comes only when the lookup
    // ends, or not at all if it fails.
    setRangeTitle(QString());
    fireAndForget(loadTitle(QPointer(this), container(), m_rangeId), QStringLiteral("Reading the note's range"));
    // Taken over without emitting noteSent, so a range whose state is already sent is not
    // announced as newly sent.
    m_wasSent = m_holder->state().sent;
    m_draft = container()->read(noteDraftsProvider).draft(m_rangeId);
    emit draftChanged();
    emit stateChanged();
}

QString RangeReporterWatch::titleOf(const Range &range)
{
    // Chapter 2 with verses 5 to 7 gives the chapter's button text followed by "(2:5-7)".
    return QStringLiteral("%1 (%2:%3-%4)")
        .arg(ChapterTitles::buttonText(range.chapterNumber()))
        .arg(range.chapterNumber())
        .arg(range.fromVerseNumber())
        .arg(range.toVerseNumber());
}

void RangeReporterWatch::setRangeTitle(const QString &title)
{
    if (title == m_rangeTitle)
        return;
    m_rangeTitle = title;
    emit rangeTitleChanged();
}

QCoro::Task<> RangeReporterWatch::loadTitle(QPointer<RangeReporterWatch> self, Container *container, qint64 rangeId)
{
    std::optional<Range> range;
    try {
        range = co_await container->read(rangeRepositoryProvider).getSingle(rangeId);
    } catch (const std::exception &) {
        // A range that cannot be read leaves the header without its name; the note can still be sent.
    }
    // The object may be gone or show another range after the await. self is tested before it is
    // used, and the id comparison drops a late answer, such as the title of range 7 when 8 is
    // already set.
    if (!self || !range || self->m_rangeId != rangeId)
        co_return;
    self->setRangeTitle(titleOf(*range));
}

bool RangeReporterWatch::loading() const { return m_holder && m_holder->state().loading; }
bool RangeReporterWatch::sent() const { return m_holder && m_holder->state().sent; }
QString RangeReporterWatch::error() const { return m_holder ? m_holder->state().error.value_or(QString()) : QString(); }
// Tells an error with an empty text from no error, which error() alone cannot.
bool RangeReporterWatch::hasError() const { return m_holder && m_holder->state().error.has_value(); }

void RangeReporterWatch::send(const QString &email, const QString &name, const QString &note)
{
    if (m_holder)
        fireAndForget(m_holder->send(email, name, note), QStringLiteral("Sending a note"));
}

void RangeReporterWatch::keepDraft(const QString &name, const QString &email, const QString &note)
{
    // Once the note is sent, keeping the fields again would bring back the draft that was just
    // discarded.
    if (!ready() || sent())
        return;
    m_draft = {name, email, note};
    container()->read(noteDraftsProvider).keep(m_rangeId, m_draft);
}

NoteCut RangeReporterWatch::cut(const QString &text, int cursor) const
{
    return NoteCut::of(text, cursor, noteMaxLength());
}

QString RangeReporterWatch::noteCount(int length) const
{
    return QStringLiteral("%1/%2").arg(length).arg(noteMaxLength());
}

QString RangeReporterWatch::upperCaseText(const QString &key) const
{
    Container *found = container();
    const QString text = found ? found->read(localizationProvider).translate(key) : key;
    return QLocale(QLocale::Chinese).toUpper(text);
}

} // namespace mirvale
