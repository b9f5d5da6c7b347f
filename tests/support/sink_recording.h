#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>

// What the PulseAudio null sink of the audio fixture plays, recorded from its monitor as 16-bit mono
// samples at 44.1 kHz, from construction to stop().
class SinkRecording
{
public:
    static constexpr int kRate = 44100;

    SinkRecording();
    ~SinkRecording();
    [[nodiscard]] bool isRecording() const { return m_process.state() == QProcess::Running; }
    QByteArray stop();

    // The sounding stretches of a recording as [start, end) sample indexes: runs of loud samples,
    // quiet dips shorter than 5 ms (a sine's zero crossings) bridged.
    [[nodiscard]] static QList<QPair<qsizetype, qsizetype>> tones(const QByteArray &pcm);
    // Silences between consecutive tones, in milliseconds.
    [[nodiscard]] static QList<double> silencesMs(const QByteArray &pcm);
    // The frequency of a tone from its zero crossings, in Hz.
    [[nodiscard]] static double frequencyHz(const QByteArray &pcm, QPair<qsizetype, qsizetype> tone);

private:
    QProcess m_process;
};
