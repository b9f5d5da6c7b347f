#pragma once

#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

namespace mirvale {

// Plays one sound from a URL at a time. Events arrive on the UI thread.
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    enum class State { Stopped, Playing, Paused, Completed };
    Q_ENUM(State)

    using QObject::QObject;

    // Sets the source and starts playing it.
    virtual QCoro::Task<> play(QUrl url) = 0;
    // Sets the source without starting.
    virtual void setSource(QUrl url) = 0;
    virtual QCoro::Task<> resume() = 0;
    virtual QCoro::Task<> pause() = 0;
    virtual QCoro::Task<> stop() = 0;
    // Stops and frees the current source.
    virtual QCoro::Task<> release() = 0;
    [[nodiscard]] virtual State state() const = 0;
    // The speed of this and every later source, the pitch kept (1 is the recorded speed).
    virtual void setPlaybackRate(double rate) = 0;
    // Readies url to be played next, so that play(url) starts it without a gap. A player that cannot
    // prepare ignores it.
    virtual void prepare(QUrl url) { Q_UNUSED(url) }

signals:
    // The current source played to its end (once per source played).
    void completed();
    void stateChanged(mirvale::AudioPlayer::State state);
    // A playback failure (the stream could not be fetched or decoded).
    void failed(const QString &message);
};

extern const Provider<AudioPlayer> audioPlayerServiceProvider;

} // namespace mirvale
