/*
 * Takes the place of a real audio player without making a sound. Play, resume, pause, stop and
 * release each add a line to `calls` and then report the new state before their coroutine ends, so
 * listeners hear of it during the request. Rate and prepared source are only stored and leave no
 * line in `calls`.
 */
#pragma once

#include "core/platform/audio_player.h"

#include <QStringList>

// Records what the holder asks of the player; the test plays the player's part with finish(),
// fail() and report().
class FakeAudioPlayer : public mirvale::AudioPlayer
{
    Q_OBJECT
public:
    QStringList calls;
    QUrl source;
    double rate = 1.0;
    QUrl prepared;
    int preparedSilenceMs = 0;

    QCoro::Task<> play(QUrl url) override
    {
        source = url;
        calls << "play " + url.fileName();
        report(State::Playing);
        co_return;
    }
    QCoro::Task<> resume() override
    {
        calls << "resume";
        report(State::Playing);
        co_return;
    }
    QCoro::Task<> pause() override
    {
        calls << "pause";
        report(State::Paused);
        co_return;
    }
    QCoro::Task<> stop() override
    {
        calls << "stop";
        report(State::Stopped);
        co_return;
    }
    QCoro::Task<> release() override
    {
        calls << "release";
        report(State::Stopped);
        co_return;
    }
    [[nodiscard]] State state() const override { return m_state; }
    void setPlaybackRate(double r) override { rate = r; }
    void prepare(QUrl url, int silenceMs) override
    {
        prepared = url;
        preparedSilenceMs = silenceMs;
    }

    // The current source played to its end.
    void finish()
    {
        // The state changes first, so a slot on completed() already reads Completed from state().
        report(State::Completed);
        emit completed();
    }
    void fail() { emit failed(QStringLiteral("no MP3")); }
    void failOutput() { emit outputFailed(QStringLiteral("no audio output")); }
    // Stores the state before emitting, and emits even when it is unchanged.
    void report(State s)
    {
        m_state = s;
        emit stateChanged(s);
    }

private:
    State m_state = State::Stopped;
};
