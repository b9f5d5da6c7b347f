#include "core/platform/qt_audio_player.h"

#include <QAudioOutput>

namespace mirvale {

const Provider<AudioPlayer> audioPlayerServiceProvider{
    "audioPlayerServiceProvider", [](Container &) { return std::make_unique<QtAudioPlayer>(); }};

QtAudioPlayer::QtAudioPlayer(QObject *parent)
    : AudioPlayer(parent)
    , m_player(new QMediaPlayer(this))
    , m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &QtAudioPlayer::onPlaybackStateChanged);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtAudioPlayer::onMediaStatusChanged);
    connect(m_player, &QMediaPlayer::errorOccurred, this, &QtAudioPlayer::onError);
}

QtAudioPlayer::~QtAudioPlayer()
{
    m_stopRequested = true;
    m_player->stop();
}

void QtAudioPlayer::setSource(QUrl url)
{
    m_stopRequested = true;
    m_player->stop();
    ++m_generation;
    m_completed = false;
    m_failed = false;
    m_played = false;
    // Setting the same URL again would be ignored: clear it first so the verse plays from its start.
    m_player->setSource(QUrl());
    m_player->setSource(url);
    m_stopRequested = false;
}

QCoro::Task<> QtAudioPlayer::play(QUrl url)
{
    setSource(std::move(url));
    m_player->play();
    co_return;
}

QCoro::Task<> QtAudioPlayer::resume()
{
    m_stopRequested = false;
    m_player->play();
    co_return;
}

QCoro::Task<> QtAudioPlayer::pause()
{
    m_player->pause();
    co_return;
}

QCoro::Task<> QtAudioPlayer::stop()
{
    m_stopRequested = true;
    m_player->stop();
    co_return;
}

QCoro::Task<> QtAudioPlayer::release()
{
    m_stopRequested = true;
    m_player->stop();
    m_player->setSource(QUrl());
    setState(State::Stopped);
    co_return;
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
    const qint64 duration = m_player->duration();
    return duration > 0 && m_player->position() >= duration - kEndTolerance;
}

void QtAudioPlayer::onPlaybackStateChanged(QMediaPlayer::PlaybackState state)
{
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

void QtAudioPlayer::onMediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    if (status == QMediaPlayer::EndOfMedia && !m_stopRequested)
        complete();
}

void QtAudioPlayer::onError(QMediaPlayer::Error error, const QString &message)
{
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
