#include "core/platform/audio/tempo_filter.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cstring>

namespace mirvale {

TempoFilter::TempoFilter(int outputRate)
    : m_outputRate(outputRate)
    , m_inputRate(outputRate)
    , m_touch(std::make_unique<soundtouch::SoundTouch>())
{
    m_touch->setChannels(2);
    m_touch->setSampleRate(uint(outputRate));
    // Short sequences, as for speech: a verse's end and the next one's start are not smeared into
    // each other over the longer windows tuned for music.
    m_touch->setSetting(SETTING_SEQUENCE_MS, 40);
    m_touch->setSetting(SETTING_SEEKWINDOW_MS, 15);
    m_touch->setSetting(SETTING_OVERLAP_MS, 8);
}

TempoFilter::~TempoFilter() = default;

void TempoFilter::configure(int inputRate, double tempo)
{
    if (inputRate == m_inputRate && tempo == m_tempo)
        return;
    m_inputRate = inputRate;
    m_tempo = tempo;
    m_ratio = double(m_outputRate) / double(inputRate) / tempo;
    m_touch->setSampleRate(uint(inputRate));
    m_touch->setTempo(tempo);
    // Played back at the output's rate, samples at another rate would change pitch; the rate
    // transposer brings them to it.
    m_touch->setRate(double(inputRate) / double(m_outputRate));
}

bool TempoFilter::passesThrough() const { return m_tempo == 1.0 && m_inputRate == m_outputRate && !m_used; }

void TempoFilter::put(const float *in, qint64 frames)
{
    if (frames <= 0)
        return;
    m_used = true;
    m_touch->putSamples(in, uint(frames));
}

qint64 TempoFilter::take(float *out, qint64 frames)
{
    if (m_tail >= 0)
        frames = std::min(frames, m_tail);
    qint64 taken = frames > 0 ? qint64(m_touch->receiveSamples(out, uint(frames))) : 0;
    if (m_tail < 0)
        return taken;
    if (taken < frames) {
        // Held back less than the input comes to: the rest is made up with silence.
        std::memset(out + taken * 2, 0, size_t(frames - taken) * 2 * sizeof(float));
        taken = frames;
    }
    m_tail -= taken;
    if (m_tail == 0)
        clear();
    return taken;
}

void TempoFilter::finish(qint64 frames)
{
    if (!m_used)
        return;
    m_touch->flush();
    m_tail = std::max<qint64>(0, frames);
    if (m_tail == 0)
        clear();
}

void TempoFilter::clear()
{
    m_touch->clear();
    m_used = false;
    m_tail = -1;
}

} // namespace mirvale
