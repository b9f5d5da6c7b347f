#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A recording (44.1 kHz interleaved stereo s16) read back as the tones a listener heard: each run of
// one of the given pitches, where it begins and ends, and the pitch measured in it.
struct HeardTone
{
    int frequency = 0; // the given pitch it was taken for
    qint64 begin = 0;  // frames
    qint64 end = 0;    // frames, exclusive
    double measuredHz = 0;
    [[nodiscard]] double lengthMs() const { return double(end - begin) * 1000.0 / 44100.0; }
};

// The tones heard, in order; runs shorter than 30 ms are taken for clicks and left out.
QList<HeardTone> heardTones(const QByteArray &pcm, const QList<int> &frequencies);
// Runs of silence longer than minMs between frames from and to, as their lengths in ms.
QList<double> silencesWithin(const QByteArray &pcm, qint64 from, qint64 to, double minMs);
// The tones for a failure message: "440 Hz at 120.0 ms for 600.0 ms (439.8 Hz), …".
QString describe(const QList<HeardTone> &tones);
