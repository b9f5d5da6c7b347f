#pragma once

#include "core/platform/audio_player.h"

#include <QMediaPlayer>

class QAudioOutput;

namespace mirvale {

// The audio player over QMediaPlayer. With Qt 6.4's GStreamer backend the end of a stream shows up as
// a stop before (or without) EndOfMedia, so completion is either one: EndOfMedia, or a stop nobody
// asked for with the position at the end. It is reported once per source, from the event loop.
class QtAudioPlayer final : public AudioPlayer
{
    Q_OBJECT
public:
    explicit QtAudioPlayer(QObject *parent = nullptr);
    ~QtAudioPlayer() override;

    QCoro::Task<> play(QUrl url) override;
    void setSource(QUrl url) override;
    QCoro::Task<> resume() override;
    QCoro::Task<> pause() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> release() override;
    [[nodiscard]] State state() const override { return m_state; }
    void setPlaybackRate(double rate) override;
    void prepare(QUrl url) override;

private:
    void onPlaybackStateChanged(QMediaPlayer *player, QMediaPlayer::PlaybackState state);
    void onMediaStatusChanged(QMediaPlayer *player, QMediaPlayer::MediaStatus status);
    void onError(QMediaPlayer *player, QMediaPlayer::Error error, const QString &message);
    // Makes the next source current: resets what is known of the source and counts it.
    void beginSource();
    void ensurePlayers();
    [[nodiscard]] QMediaPlayer *idle() const { return m_player == m_players[0] ? m_players[1] : m_players[0]; }
    void complete();
    [[nodiscard]] bool reachedEnd() const;

    static constexpr qint64 kEndTolerance = 300; // ms
    void setState(State state);

    QMediaPlayer *m_players[2] = {nullptr, nullptr};
    QMediaPlayer *m_player = nullptr; // the current one of the two, once made
    QUrl m_prepared;                  // the source loaded into the other one
    double m_rate = 1.0;
    State m_state = State::Stopped;
    bool m_stopRequested = false; // a stop that is ours, not the end of the stream
    bool m_completed = false;     // completion already reported for this source
    bool m_failed = false;
    bool m_played = false;    // the current source reached the playing state
    quint64 m_generation = 0; // counts sources, so late events of an old one are told apart
};

} // namespace mirvale
