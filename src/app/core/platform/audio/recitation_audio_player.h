#pragma once

#include "core/platform/audio_player.h"

#include <QThread>

#include <deque>

namespace mirvale {

class RecitationOutput;

// The audio player over the recitation's own output: local MP3 files decoded and played gaplessly one
// after the other through one output stream. A source readied with prepare() follows the current one
// without a sample between them; play() of that source then only confirms it. Events follow what is
// heard: a source is completed when its last sample has been played by the device.
class RecitationAudioPlayer final : public AudioPlayer
{
    Q_OBJECT
public:
    explicit RecitationAudioPlayer(QObject *parent = nullptr);
    ~RecitationAudioPlayer() override;

    QCoro::Task<> play(QUrl url) override;
    QCoro::Task<> resume() override;
    QCoro::Task<> pause() override;
    QCoro::Task<> stop() override;
    QCoro::Task<> release() override;
    [[nodiscard]] State state() const override { return m_state; }
    void setPlaybackRate(double rate) override;
    void prepare(QUrl url, int silenceMs) override;

private:
    struct Source
    {
        quint64 id;
        QUrl url;
        bool confirmed; // asked for by play(), not only readied
        bool begun = false;
        QString failure;
    };

    RecitationOutput &output();
    // Runs step on the output's thread.
    template<typename Step>
    void onOutput(Step step);
    void onHeard(quint64 current, const QList<quint64> &ended);
    void onSourceFailed(quint64 id, const QString &why);
    void onOutputFailed(const QString &why);
    void reportFailure(Source &source);
    void start(const QUrl &url);
    void setState(State state);

    QThread m_thread;
    RecitationOutput *m_output = nullptr; // made at the first source, lives on m_thread
    std::deque<Source> m_sources;         // heard now or queued, in order
    quint64 m_lastId = 0;
    quint64 m_generation = 0; // counts restarts and stops, so a listener's reaction is told apart
    double m_rate = 1.0;
    State m_state = State::Stopped;
};

} // namespace mirvale
