#pragma once

#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

namespace mirvale {

// Plays the recitation's local sound files, one after the other. Events arrive on the UI thread and
// follow what is heard.
class AudioPlayer : public QObject
{
    Q_OBJECT
public:
    enum class State { Stopped, Playing, Paused, Completed };
    Q_ENUM(State)

    using QObject::QObject;

    // Starts the file at url now; when url is the source readied to follow (and perhaps already
    // heard), that one goes on instead.
    virtual QCoro::Task<> play(QUrl url) = 0;
    virtual QCoro::Task<> resume() = 0;
    virtual QCoro::Task<> pause() = 0;
    virtual QCoro::Task<> stop() = 0;
    // Stops and frees the current source.
    virtual QCoro::Task<> release() = 0;
    [[nodiscard]] virtual State state() const = 0;
    // The speed of this and every later source, the pitch kept (1 is the recorded speed).
    virtual void setPlaybackRate(double rate) = 0;
    // Readies url to follow the current source: its first sample comes right after the current one's
    // last, or after silenceMs of silence. It replaces a source readied before that has not begun.
    virtual void prepare(QUrl url, int silenceMs) = 0;

signals:
    // The current source played to its end (once per source played).
    void completed();
    void stateChanged(mirvale::AudioPlayer::State state);
    // The current source cannot be played (no readable MP3 file).
    void failed(const QString &message);
    // The sound cannot be heard: no output device, or it stopped working.
    void outputFailed(const QString &message);
};

extern const Provider<AudioPlayer> audioPlayerServiceProvider;

} // namespace mirvale
