/*
 * Turns raw PCM into a list of tones by sliding a short window over the left channel and labelling
 * each loud window with the strongest of the given pitches. Neighbouring windows with the same
 * label grow into one tone, whose edges are then moved to exact samples where silence adjoins
 * them. Short tones are dropped only after that, and pitch is measured last, inside the final
 * edges. The silence search shares the amplitude threshold but goes sample by sample.
 */
#include "support/heard_tones.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kRate = 44100.0;
constexpr qint64 kWindow = 882; // 20 ms
constexpr qint64 kHop = 220;    // 5 ms
constexpr int kSilent = 1500;   // magnitude below which a sample counts as silence: above the MP3 pre-echo of an onset

// A frame is four bytes, left sample first, so the right channel is never looked at. Nothing is
// bounds-checked here: callers keep frame below size / 4.
int left(const QByteArray &pcm, qint64 frame) { return qFromLittleEndian<qint16>(pcm.constData() + frame * 4); }

// The Goertzel recurrence gives the power at one frequency without a full transform. The result is
// not normalised, so it compares only between windows of equal length.
double goertzel(const QByteArray &pcm, qint64 from, qint64 count, double frequency)
{
    const double k = 2.0 * std::cos(2.0 * M_PI * frequency / kRate);
    double s1 = 0;
    double s2 = 0;
    for (qint64 i = 0; i < count; ++i) {
        const double s = left(pcm, from + i) + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

double rms(const QByteArray &pcm, qint64 from, qint64 count)
{
    double sum = 0;
    for (qint64 i = 0; i < count; ++i)
        sum += double(left(pcm, from + i)) * left(pcm, from + i);
    return std::sqrt(sum / double(count));
}

// The pitch of a pure tone from its zero crossings.
double measuredPitch(const QByteArray &pcm, qint64 from, qint64 to)
{
    int crossings = 0;
    qint64 first = -1;
    qint64 last = -1;
    for (qint64 i = from + 1; i < to; ++i) {
        if ((left(pcm, i - 1) < 0) != (left(pcm, i) < 0)) {
            ++crossings;
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // n crossings enclose n - 1 half periods: 5 crossings spread over 200 frames are 2 periods in
    // 200 / 44100 s, or 441 Hz.
    return crossings > 2 ? (crossings - 1) / 2.0 / (double(last - first) / kRate) : 0;
}
} // namespace

QList<HeardTone> heardTones(const QByteArray &pcm, const QList<int> &frequencies)
{
    const qint64 frames = pcm.size() / 4;
    QList<HeardTone> tones;
    for (qint64 at = 0; at + kWindow <= frames; at += kHop) {
        int label = 0;
        if (rms(pcm, at, kWindow) > 500) {
            double best = 0;
            for (int f : frequencies) {
                const double power = goertzel(pcm, at, kWindow, f);
                if (power > best) {
                    best = power;
                    label = f;
                }
            }
        }
        const qint64 centre = at + kWindow / 2;
        // A window centred on 441 yields 331 to 551; the next, at 661, stretches the end to 771. A
        // single window between them without this label leaves the end 110 frames short, so a new
        // tone starts.
        if (label != 0 && !tones.isEmpty() && tones.last().frequency == label && tones.last().end >= centre - kHop) {
            tones.last().end = centre + kHop / 2;
            continue;
        }
        if (label != 0)
            tones.append({label, centre - kHop / 2, centre + kHop / 2, 0});
    }
    // Edges next to silence are found to the sample (a window is taken for a tone as soon as a few
    // of its samples are); between two tones the windows' own boundary stands.
    const auto silentRun = [&](qint64 from, qint64 to) {
        for (qint64 i = std::max<qint64>(0, from); i < std::min(to, frames); ++i)
            if (std::abs(left(pcm, i)) >= kSilent)
                return false;
        return true;
    };
    for (HeardTone &tone : tones) {
        qint64 first = std::max<qint64>(0, tone.begin - kWindow);
        while (first < tone.end && std::abs(left(pcm, first)) < kSilent)
            ++first;
        // Without 44 quiet frames (1 ms) before it, the loud sample may belong to an adjoining
        // tone, so the coarse edge stays.
        if (first > 0 && silentRun(first - 44, first) && first < tone.begin + kWindow)
            tone.begin = first;
        qint64 last = std::min(frames, tone.end + kWindow) - 1;
        while (last > tone.begin && std::abs(left(pcm, last)) < kSilent)
            --last;
        if (silentRun(last + 1, last + 45) && last + 1 > tone.end - kWindow)
            tone.end = last + 1;
    }
    tones.removeIf([](const HeardTone &t) { return t.lengthMs() < 30; });
    for (HeardTone &tone : tones) {
        const qint64 margin = 441; // the pitch is read away from the edges
        // Tones left here last at least 1323 frames, so cutting 441 from both ends leaves 441 or
        // more to measure.
        tone.measuredHz = measuredPitch(pcm, tone.begin + margin, std::max(tone.begin + margin, tone.end - margin));
    }
    return tones;
}

QList<double> silencesWithin(const QByteArray &pcm, qint64 from, qint64 to, double minMs)
{
    QList<double> silences;
    qint64 run = 0;
    const auto close = [&] {
        if (double(run) * 1000.0 / kRate > minMs)
            silences.append(double(run) * 1000.0 / kRate);
        run = 0;
    };
    for (qint64 i = std::max<qint64>(0, from); i < std::min(to, pcm.size() / 4); ++i) {
        if (std::abs(left(pcm, i)) < kSilent)
            ++run;
        else
            close();
    }
    // A run still open at the end of the range counts too.
    close();
    return silences;
}

QString describe(const QList<HeardTone> &tones)
{
    QStringList parts;
    for (const HeardTone &t : tones)
        parts << QStringLiteral("%1 Hz at %2 ms for %3 ms (%4 Hz)")
                     .arg(t.frequency)
                     .arg(double(t.begin) * 1000.0 / kRate, 0, 'f', 1)
                     .arg(t.lengthMs(), 0, 'f', 1)
                     .arg(t.measuredHz, 0, 'f', 1);
    return parts.join(QStringLiteral(", "));
}
