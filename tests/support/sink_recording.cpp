/*
 * Records a sound sink through the parec program and measures the result. The process collects
 * samples from construction until stop() returns them; the static functions need only that byte
 * array. tones() finds the sounding stretches, and the pairs it returns are what silencesMs()
 * measures between and frequencyHz() takes.
 */
#include "support/sink_recording.h"

#include <QTest>
#include <QtEndian>

#include <cstdlib>

namespace {
qint16 sampleAt(const QByteArray &pcm, qsizetype i) { return qFromLittleEndian<qint16>(pcm.constData() + 2 * i); }
} // namespace

SinkRecording::SinkRecording()
{
    // Format and rate must agree with sampleAt(), which reads two little-endian bytes per sample,
    // and with kRate.
    m_process.start(QStringLiteral("parec"),
                    {QStringLiteral("--device=mirvale_null.monitor"), QStringLiteral("--format=s16le"),
                     QStringLiteral("--rate=44100"), QStringLiteral("--channels=1"), QStringLiteral("--raw")});
    m_process.waitForStarted();
    QTest::qWait(300); // recording before anything plays
}

SinkRecording::~SinkRecording()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QByteArray SinkRecording::stop()
{
    QTest::qWait(300);
    m_process.terminate();
    m_process.waitForFinished(3000);
    return m_process.readAllStandardOutput();
}

QList<QPair<qsizetype, qsizetype>> SinkRecording::tones(const QByteArray &pcm)
{
    const qsizetype samples = pcm.size() / 2;
    // Integer arithmetic makes this 220 samples.
    const qsizetype bridge = kRate * 5 / 1000;
    QList<QPair<qsizetype, qsizetype>> found;
    qsizetype start = -1;
    qsizetype lastLoud = -1;
    for (qsizetype i = 0; i < samples; ++i) {
        if (std::abs(int(sampleAt(pcm, i))) < 1000)
            continue;
        if (start < 0) {
            start = i;
        } else if (i - lastLoud > bridge) {
            // The end is exclusive, hence + 1. With loud samples from 100 to 500 and the next at
            // 900, the distance of 400 exceeds 220, so [100, 501) is stored and a new tone starts
            // at 900.
            found.append({start, lastLoud + 1});
            start = i;
        }
        lastLoud = i;
    }
    // The last tone has no later loud sample to close it.
    if (start >= 0)
        found.append({start, lastLoud + 1});
    return found;
}

QList<double> SinkRecording::silencesMs(const QByteArray &pcm)
{
    const auto found = tones(pcm);
    QList<double> gaps;
    for (qsizetype i = 1; i < found.size(); ++i)
        gaps << double(found[i].first - found[i - 1].second) * 1000.0 / kRate;
    return gaps;
}

double SinkRecording::frequencyHz(const QByteArray &pcm, QPair<qsizetype, qsizetype> tone)
{
    int crossings = 0;
    for (qsizetype i = tone.first + 1; i < tone.second; ++i)
        if ((sampleAt(pcm, i - 1) < 0) != (sampleAt(pcm, i) < 0))
            ++crossings;
    const double seconds = double(tone.second - tone.first) / kRate;
    // A sine changes sign twice per period: 880 crossings in one second give 440 Hz. An empty tone
    // gives 0.
    return seconds > 0 ? crossings / 2.0 / seconds : 0;
}
