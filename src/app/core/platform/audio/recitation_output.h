#pragma once

#include "core/platform/audio/recitation_stream.h"

#include <QAudioFormat>
#include <QList>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class QAudioSink;
class QIODevice;

namespace mirvale {

// The recitation's one output stream: the sources queued are rendered into one QAudioSink that stays
// open while they play, and what is heard is reported from the sink's own clock (what it has played,
// its buffer and latency accounted for), not from what was decoded. While it waits for more it plays
// silence rather than run dry: a platform's sink that runs dry stops its device, and with it the last
// of the sound still on its way. Lives on a thread of its own, so a busy user interface never starves
// the sound.
class RecitationOutput : public QObject
{
    Q_OBJECT
public:
    explicit RecitationOutput(QObject *parent = nullptr);
    ~RecitationOutput() override;

    // Plays the file at path: at once, dropping everything (replace), or after the sources queued
    // (once they have been heard, after silenceMs of silence).
    void play(quint64 id, const QString &path, bool replace, int silenceMs);
    // Drops the queued sources that have not begun to sound.
    void dropQueued();
    void pause();
    void resume();
    // Stops and lets the device go.
    void release();
    void setTempo(double tempo);
    // Runs a command (one of the above) after the one running, if one is.
    void perform(const std::function<void()> &step);

    // How many frames a listener has heard: the frames written less what the sink still holds, and
    // never more than the sink's own clock says has been played.
    [[nodiscard]] static qint64 heardFrames(qint64 written, qint64 buffered, qint64 clockFrames);

signals:
    // What is heard now (0: nothing, or a pause), how far into it, and the sources heard to their end.
    void heard(quint64 current, qint64 offsetMs, const QList<quint64> &ended);
    void sourceFailed(quint64 id, const QString &why);
    // The device cannot be opened or stopped playing.
    void outputFailed(const QString &why);

private:
    bool ensureSink();
    // Stops the sink at once, and with it the sound.
    void closeSink();
    // Whether everything queued has been heard: only silence is still on its way.
    [[nodiscard]] bool allHeard() const;
    void tick();
    void report();
    void fail(const QString &why);
    // Writes frames of the stream's stereo float samples in the sink's format.
    qint64 write(const float *frames, qint64 count);

    std::unique_ptr<QAudioSink> m_sink;
    QIODevice *m_device = nullptr;
    QAudioFormat m_format;
    std::unique_ptr<RecitationStream> m_stream;
    double m_tempo = 1.0;
    QTimer m_timer;
    QTimer m_lingerTimer;       // a released sink plays out the last of the sound, then closes
    qint64 m_written = 0;       // frames written to the sink since it was started
    qint64 m_heard = 0;         // of those, the frames heard
    qint64 m_base = 0;          // the written frame where the stream's frame 0 is
    qint64 m_stalledSince = -1; // ms of the monotonic clock when the heard frames stopped growing
    quint64 m_current = 0;
    bool m_paused = false;
    bool m_performing = false;
    bool m_inSinkCall = false; // a sink is being started or stopped: a tick that comes meanwhile waits
    std::deque<std::function<void()>> m_deferred;
    bool m_failed = false;
    std::vector<float> m_render;
    QByteArray m_converted;
};

} // namespace mirvale
