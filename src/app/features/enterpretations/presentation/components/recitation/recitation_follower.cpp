#include "features/enterpretations/presentation/components/recitation/recitation_follower.h"

#include "core/container/container.h"
#include "features/enterpretations/presentation/components/reading/range_list_model.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"

#include <QAbstractItemModel>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace mirvale {

namespace {
constexpr int kListViewBeginning = 1; // ListView.Beginning
} // namespace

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

QAbstractItemModel *RecitationFollower::model() const
{
    return m_list ? qvariant_cast<QAbstractItemModel *>(m_list->property("model")) : nullptr;
}

void RecitationFollower::componentComplete()
{
    if (AudioPlayerProvider *player = recitation()) {
        m_followedRange = player->currentRangeId();
        connect(player, &AudioPlayerProvider::stateChanged, this, &RecitationFollower::onRecitationChanged);
    }
}

void RecitationFollower::setList(QQuickItem *list)
{
    if (list == m_list)
        return;
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    // Dragging, flicking and the wheel start a movement; positioning the view does not.
    if (m_list && m_list->metaObject()->indexOfSignal("movementStarted()") >= 0)
        connect(m_list, SIGNAL(movementStarted()), this, SLOT(readerScrolled()));
    emit listChanged();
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
    const QAbstractItemModel *rows = model();
    if (!rows || rangeId == 0)
        return -1;
    for (int row = 0; row < rows->rowCount(); ++row)
        if (rows->data(rows->index(row, 0), RangeListModel::RangeIdRole).toLongLong() == rangeId)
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
    const qint64 previous = std::exchange(m_followedRange, range);
    m_followedVerse = verse;
    if (range == 0 || !m_list || readerScrolledLately())
        return;
    if (range != previous) {
        // Only a recitation going on by itself moves the page: one the reader started is in view.
        if (previous == 0)
            return;
        const int row = rowOf(range);
        if (row < 0)
            return;
        QMetaObject::invokeMethod(m_list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, kListViewBeginning));
        m_settleStepsLeft = kSettleSteps;
        m_settle.start();
        placeVerse(true);
        return;
    }
    if (!m_settle.isActive())
        placeVerse(false);
}

void RecitationFollower::settleStep()
{
    if (--m_settleStepsLeft <= 0 || readerScrolledLately()) {
        m_settle.stop();
        return;
    }
    placeVerse(true);
}

bool RecitationFollower::placeVerse(bool placeAnyway)
{
    const int row = rowOf(m_followedRange);
    if (!m_list || row < 0)
        return false;
    QQuickItem *card = nullptr;
    QMetaObject::invokeMethod(m_list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, row));
    auto *content = qvariant_cast<QQuickItem *>(m_list->property("contentItem"));
    if (!card || !content)
        return false;
    const QList<QQuickItem *> marks = card->findChildren<QQuickItem *>(QStringLiteral("recitedVerse"));
    const auto mark = std::find_if(marks.begin(), marks.end(), [](QQuickItem *m) { return m->isVisible(); });
    if (mark == marks.end())
        return false;
    const qreal top = (*mark)->mapToItem(content, QPointF(0, 0)).y();
    const qreal bottom = top + (*mark)->height();
    const qreal viewTop = m_list->property("contentY").toReal();
    const qreal viewHeight = m_list->height();
    if (!placeAnyway && top >= viewTop && bottom <= viewTop + viewHeight)
        return true;
    const qreal origin = m_list->property("originY").toReal();
    const qreal highest = origin + m_list->property("contentHeight").toReal() - viewHeight;
    const qreal wanted = std::clamp(top - viewHeight / 3, origin, std::max(origin, highest));
    if (std::abs(wanted - viewTop) >= 1)
        m_list->setProperty("contentY", wanted);
    return true;
}

qint64 RecitationFollower::rangeInView() const
{
    if (m_rangeId != 0)
        return m_rangeId;
    const QAbstractItemModel *rows = model();
    if (!m_list || !rows)
        return 0;
    // The first card from a little below the top edge down; above the first card is the chapter's
    // introduction, which is no range.
    const qreal x = m_list->width() / 2;
    const qreal top = m_list->property("contentY").toReal();
    for (qreal y = top + qMin<qreal>(m_list->height() / 4, 60); y < top + m_list->height(); y += 20) {
        int row = -1;
        QMetaObject::invokeMethod(m_list, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, x), Q_ARG(qreal, y));
        if (row >= 0)
            return rows->data(rows->index(row, 0), RangeListModel::RangeIdRole).toLongLong();
    }
    return 0;
}

bool RecitationFollower::textFieldHasFocus() const
{
    const QQuickWindow *window = m_list ? m_list->window() : nullptr;
    const QQuickItem *focus = window ? window->activeFocusItem() : nullptr;
    return focus && (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"));
}

void RecitationFollower::togglePlay()
{
    AudioPlayerProvider *player = recitation();
    if (!player || textFieldHasFocus())
        return;
    if (player->isPlaying()) {
        player->toggle(player->currentRangeId());
        return;
    }
    // A paused recitation goes on where it is; otherwise the range in view starts.
    const qint64 paused = player->currentRangeId();
    const qint64 range = paused != 0 ? paused : rangeInView();
    if (range != 0)
        player->toggle(range);
}

} // namespace mirvale
