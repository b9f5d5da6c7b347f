#include "core/platform/qt_audio_player.h"

#include <QAudioOutput>

namespace mirvale {

const Provider<AudioPlayer> audioPlayerServiceProvider{"audioPlayerServiceProvider",
                                                       [](Container &) { return std::make_unique<QtAudioPlayer>(); }};

QtAudioPlayer::QtAudioPlayer(QObject *parent)
    : AudioPlayer(parent)
{
}

QtAudioPlayer::~QtAudioPlayer()
{
    m_stopRequested = true;
    if (m_player) {
        for (QMediaPlayer *player : m_players)
            player->stop();
    }
}

void QtAudioPlayer::ensurePlayers()
{
    // Made at the first source: the media backend's start (GStreamer's registry, its plug-ins) is
    // slow and would otherwise hold up the first page, which plays nothing.
    if (m_player)
        return;
    for (QMediaPlayer *&player : m_players) {
        player = new QMediaPlayer(this);
        player->setPlaybackRate(m_rate);
        player->setAudioOutput(new QAudioOutput(player));
        connect(player, &QMediaPlayer::playbackStateChanged, this,
                [this, player](QMediaPlayer::PlaybackState state) { onPlaybackStateChanged(player, state); });
        connect(player, &QMediaPlayer::mediaStatusChanged, this,
                [this, player](QMediaPlayer::MediaStatus status) { onMediaStatusChanged(player, status); });
        connect(player, &QMediaPlayer::errorOccurred, this,
                [this, player](QMediaPlayer::Error error, const QString &message) { onError(player, error, message); });
    }
    m_player = m_players[0];
}

void QtAudioPlayer::beginSource()
{
    ++m_generation;
    m_completed = false;
    m_failed = false;
    m_played = false;
}

void QtAudioPlayer::setSource(QUrl url)
{
    ensurePlayers();
    m_stopRequested = true;
    m_player->stop();
    beginSource();
    // Setting the same URL again would be ignored: clear it first so the verse plays from its start.
    m_player->setSource(QUrl());
    m_player->setSource(url);
    m_player->setPlaybackRate(m_rate);
    m_stopRequested = false;
}

void QtAudioPlayer::prepare(QUrl url)
{
    ensurePlayers();
    QMediaPlayer *other = idle();
    if (url == m_prepared && other->source() == url)
        return;
    other->stop();
    other->setSource(QUrl());
    other->setSource(url);
    other->setPlaybackRate(m_rate);
    m_prepared = url;
}

QCoro::Task<> QtAudioPlayer::play(QUrl url)
{
    ensurePlayers();
    QMediaPlayer *other = idle();
    const QMediaPlayer::MediaStatus status = other->mediaStatus();
    if (!url.isEmpty() && url == m_prepared && other->source() == url
        && (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)) {
        // Loaded while the last source played: swap and start, nothing left to fetch or decode first.
        m_stopRequested = true;
        m_player->stop();
        m_player = other;
        m_prepared.clear();
        beginSource();
        m_stopRequested = false;
        m_player->play();
        co_return;
    }
    setSource(std::move(url));
    m_player->play();
    co_return;
}

QCoro::Task<> QtAudioPlayer::resume()
{
    if (!m_player)
        co_return; // nothing was ever played
    m_stopRequested = false;
    m_player->play();
    co_return;
}

QCoro::Task<> QtAudioPlayer::pause()
{
    if (m_player)
        m_player->pause();
    co_return;
}

QCoro::Task<> QtAudioPlayer::stop()
{
    m_stopRequested = true;
    if (m_player)
        m_player->stop();
    co_return;
}

QCoro::Task<> QtAudioPlayer::release()
{
    m_stopRequested = true;
    if (m_player) {
        for (QMediaPlayer *player : m_players) {
            player->stop();
            player->setSource(QUrl());
        }
    }
    m_prepared.clear();
    setState(State::Stopped);
    co_return;
}

void QtAudioPlayer::setPlaybackRate(double rate)
{
    m_rate = rate;
    if (m_player) {
        for (QMediaPlayer *player : m_players)
            player->setPlaybackRate(rate);
    }
}

void QtAudioPlayer::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void QtAudioPlayer::complete()
{
    if (m_completed || m_failed)
        return;
    m_completed = true;
    // Reported from the event loop, never from inside the backend's own signal: a listener that
    // starts the next source at once must not see this source's remaining events as the new one's.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation != m_generation || m_failed)
                return;
            setState(State::Completed);
            emit completed();
        },
        Qt::QueuedConnection);
}

bool QtAudioPlayer::reachedEnd() const
{
    const qint64 duration = m_player ? m_player->duration() : 0;
    return duration > 0 && m_player->position() >= duration - kEndTolerance;
}

void QtAudioPlayer::onPlaybackStateChanged(QMediaPlayer *player, QMediaPlayer::PlaybackState state)
{
    if (player != m_player)
        return; // the prepared one, or the one just swapped out
    switch (state) {
    case QMediaPlayer::PlayingState:
        m_played = true;
        setState(State::Playing);
        break;
    case QMediaPlayer::PausedState: setState(State::Paused); break;
    case QMediaPlayer::StoppedState:
        // A stop that nobody asked for at the end of a source that played is its end.
        if (!m_stopRequested && m_played && !m_failed && reachedEnd())
            complete();
        else if (!m_completed)
            setState(State::Stopped);
        break;
    }
}

void QtAudioPlayer::onMediaStatusChanged(QMediaPlayer *player, QMediaPlayer::MediaStatus status)
{
    if (player == m_player && status == QMediaPlayer::EndOfMedia && !m_stopRequested)
        complete();
}

void QtAudioPlayer::onError(QMediaPlayer *player, QMediaPlayer::Error error, const QString &message)
{
    if (player != m_player) {
        // A source that cannot be prepared is tried again, and reported, when it is played.
        m_prepared.clear();
        return;
    }
    if (error == QMediaPlayer::NoError || m_failed)
        return; // one failure per source, however many the backend reports
    m_failed = true;
    // The backend may still report "playing" for a stream that never arrived.
    m_stopRequested = true;
    m_player->stop();
    setState(State::Stopped);
    emit failed(message.isEmpty() ? QStringLiteral("playback failed") : message);
}

} // namespace mirvale
