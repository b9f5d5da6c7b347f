#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// A private PulseAudio server whose only sink is a pipe that this process drains at exactly real-time
// rate, so every sample the server plays, silence included, is recorded: what a listener would have
// heard, and when. The pipe is made small (4 KiB, 23 ms), so the recording trails the sound server's
// playing by no more than that. A silent stream keeps the sink playing between the program's streams,
// so gaps are recorded as silence too. Programs play into it through PULSE_SERVER=serverAddress();
// the recording is 44.1 kHz stereo s16.
class SoundRecording
{
public:
    static constexpr int kRate = 44100;

    SoundRecording();
    ~SoundRecording();

    // Starts the server and the recording; false, with the reason in errorString(), when it cannot.
    bool start();
    // Sets PULSE_SERVER of this process, for players made in it after this call.
    void useInThisProcess() const;
    [[nodiscard]] QString serverAddress() const;
    // What has been recorded so far, as interleaved stereo 16-bit samples.
    [[nodiscard]] QByteArray samples() const;
    // What was played up to now, once it has come through the pipe and the sink: waits for it.
    [[nodiscard]] QByteArray settledSamples() const;
    // Frames recorded so far: the frame being played now, to within the pipe's 23 ms.
    [[nodiscard]] qint64 frames() const;
    [[nodiscard]] QString errorString() const { return m_error; }
    // Ends the server (a program playing into it loses its output) and the recording.
    void stop();

private:
    [[nodiscard]] QProcessEnvironment environment() const;
    void drain(int fd);

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_silence;
    std::thread m_reader;
    std::atomic<bool> m_reading{false};
    mutable std::mutex m_lock;
    QByteArray m_samples; // under m_lock
    QString m_error;
};
