/*
 * Listens to the audio player's state and turns it into requests that the view scroll; it moves
 * nothing itself. A change of range asks for the row and then, on a timer, repeatedly for the
 * verse, while a change of verse inside the same range asks once. The last range and verse seen
 * tell the two apart, and a recent scroll by the reader silences both. The play key goes straight
 * to the player.
 */
#include "features/enterpretations/presentation/components/recitation/recitation_follower.h"

#include "core/container/container.h"
#include "features/enterpretations/presentation/components/reading/list_geometry.h"
#include "features/enterpretations/presentation/components/reading/range_list_model.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"

#include <QAbstractItemModel>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace mirvale {

RecitationFollower::RecitationFollower(QObject *parent)
    : QObject(parent)
{
    m_settle.setInterval(kSettleStepMs);
    connect(&m_settle, &QTimer::timeout, this, &RecitationFollower::settleStep);
}

AudioPlayerProvider *RecitationFollower::recitation() const
{
    QQmlEngine *engine = qmlEngine(this);
    Container *container = engine ? Container::of(engine) : nullptr;
    return container ? &container->read(audioPlayerProvider) : nullptr;
}

// The engine is not known yet in the constructor, so the player is looked up here. Taking its
// range now lets a later move from range 5 to 6 count as a recitation going on; starting from 0,
// that move would pass for one the reader had just started and be ignored.
void RecitationFollower::componentComplete()
{
    if (AudioPlayerProvider *player = recitation()) {
        m_followedRange = player->currentRangeId();
        connect(player, &AudioPlayerProvider::stateChanged, this, &RecitationFollower::onRecitationChanged);
    }
}

void RecitationFollower::setModel(QAbstractItemModel *model)
{
    if (model == m_model)
        return;
    m_model = model;
    emit modelChanged();
}

void RecitationFollower::setRangeId(int rangeId)
{
    if (rangeId == m_rangeId)
        return;
    m_rangeId = rangeId;
    emit rangeIdChanged();
}

int RecitationFollower::rowOf(qint64 rangeId) const
{
    if (!m_model || rangeId == 0)
        return -1;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->data(m_model->index(row, 0), RangeListModel::RangeIdRole).toLongLong() == rangeId)
            return row;
    return -1;
}

void RecitationFollower::onRecitationChanged()
{
    const AudioPlayerProvider *player = recitation();
    const qint64 range = player ? player->currentRangeId() : 0;
    const qint64 verse = player ? player->currentVerseNumber() : 0;
    if (range == m_followedRange && verse == m_followedVerse)
        return;
    // The new position is stored before the early returns, so a move made while the reader is
    // scrolling is dropped, not made up for later.
    const qint64 previous = std::exchange(m_followedRange, range);
    m_followedVerse = verse;
    if (range == 0 || !m_model || readerScrolledLately())
        return;
    if (range != previous) {
        // Only a recitation going on by itself moves the page: one the reader started is in view.
        if (previous == 0)
            return;
        const int row = rowOf(range);
        if (row < 0)
            return;
        emit positionRequested(row);
        m_settleStepsLeft = kSettleSteps;
        m_settle.start();
        requestVerse(true);
        return;
    }
    if (!m_settle.isActive())
        requestVerse(false);
}

void RecitationFollower::settleStep()
{
    // The count drops before the test, so 15 steps give 14 timed requests after the immediate one,
    // and the fifteenth tick only stops the timer. A scroll by the reader ends the series early.
    if (--m_settleStepsLeft <= 0 || readerScrolledLately()) {
        m_settle.stop();
        return;
    }
    requestVerse(true);
}

void RecitationFollower::requestVerse(bool placeAnyway)
{
    // When the recitation stops with steps still left, m_followedRange is 0, rowOf() gives -1 and
    // nothing is emitted.
    if (const int row = rowOf(m_followedRange); row >= 0)
        emit verseRequested(row, placeAnyway);
}

QQuickItem *RecitationFollower::recitedVerseIn(QQuickItem *card) const
{
    if (!card)
        return nullptr;
    const QList<QQuickItem *> marks = card->findChildren<QQuickItem *>(QStringLiteral("recitedVerse"));
    const auto mark = std::find_if(marks.begin(), marks.end(), [](QQuickItem *m) { return m->isVisible(); });
    return mark == marks.end() ? nullptr : *mark;
}

qreal RecitationFollower::verseViewY(qreal verseTop, qreal verseBottom, qreal contentY, qreal height, qreal originY,
                                     qreal contentHeight, bool placeAnyway) const
{
    return ListGeometry::verseViewY(verseTop, verseBottom, contentY, height, originY, contentHeight, placeAnyway);
}

bool RecitationFollower::textFieldHasFocus()
{
    const QObject *focus = QGuiApplication::focusObject();
    // Qt Quick has no public C++ header for these classes, so they are matched by name, which also
    // covers controls derived from them, such as TextField and TextArea.
    return focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
}

void RecitationFollower::togglePlay(int rowInView)
{
    AudioPlayerProvider *player = recitation();
    if (!player || textFieldHasFocus())
        return;
    if (player->isPlaying()) {
        player->toggle(player->currentRangeId());
        return;
    }
    // A paused recitation goes on where it is; otherwise the range in view starts.
    qint64 range = player->currentRangeId();
    // The page's own range comes before the row in view; with neither, range stays 0 and the key
    // does nothing.
    if (range == 0)
        range = m_rangeId;
    if (range == 0 && m_model && rowInView >= 0 && rowInView < m_model->rowCount())
        range = m_model->data(m_model->index(rowInView, 0), RangeListModel::RangeIdRole).toLongLong();
    if (range != 0)
        player->toggle(range);
}

} // namespace mirvale
