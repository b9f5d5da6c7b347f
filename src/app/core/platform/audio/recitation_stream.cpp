/*
 * Renders queued MP3 sources as one stereo stream, pulled through render(). Each turn of its loop
 * takes the first step that applies: hand out what the tempo filter has ready, render a pause,
 * start the next source, or decode more. One counter holds the frames handed out, another where
 * the decoded input ends in the stream; the second runs ahead while the filter holds samples or a
 * pause is due, and the timeline is marked from it.
 */
#include "core/platform/audio/recitation_stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mirvale {

namespace {
constexpr qint64 kChunkFrames = 1152; // one MPEG frame
}

RecitationStream::RecitationStream(int outputRate)
    : m_outputRate(outputRate)
    , m_filter(outputRate)
    , m_chunk(kChunkFrames * 2)
{
}

void RecitationStream::append(quint64 id, std::unique_ptr<Mp3Decoder> decoder, qint64 silenceFrames)
{
    m_queue.push_back({id, std::move(decoder), std::max<qint64>(0, silenceFrames)});
}

void RecitationStream::dropUnbegun() { m_queue.clear(); }

// False once render() has taken the source off the queue, even while the pause before it is still
// being rendered.
bool RecitationStream::isQueued(quint64 id) const
{
    return std::any_of(m_queue.begin(), m_queue.end(), [id](const Source &s) { return s.id == id; });
}

void RecitationStream::clear()
{
    m_queue.clear();
    m_current.reset();
    m_filter.clear();
    m_silence = 0;
    m_position = 0;
    m_rendered = 0;
    m_soundEnd = 0;
    m_timeline.clear();
    m_failures.clear();
}

// Without a current source the tempo is only kept; render() configures the filter with it when the
// next one starts.
void RecitationStream::setTempo(double tempo)
{
    m_tempo = tempo;
    if (m_current)
        m_filter.configure(m_current->decoder->sampleRate(), tempo);
}

bool RecitationStream::drained() const
{
    return !m_current && m_queue.empty() && m_silence == 0 && !m_filter.holdsSamples();
}

// Rounds the end to a whole frame and asks the filter for just the rest: 1152 frames from 44100 to
// 48000 at tempo 1 come to 1253.88, so 1254; with 1000 handed out, 254 remain.
void RecitationStream::finishFilter()
{
    const qint64 end = std::llround(m_position);
    m_filter.finish(end - m_rendered);
    m_position = double(end);
}

// A read of 0 without an error is a plain end. A negative one or an error text also records a
// failure, even when frames came with the error.
void RecitationStream::endIfDone(qint64 decoded)
{
    const QString error = m_current->decoder->errorString();
    if (decoded > 0 && error.isEmpty())
        return;
    if (decoded < 0 || !error.isEmpty())
        m_failures.emplace_back(m_current->id, error.isEmpty() ? QStringLiteral("the file cannot be decoded") : error);
    m_soundEnd = std::llround(m_position);
    m_timeline.end(m_current->id, m_soundEnd);
    m_current.reset();
}

void RecitationStream::pad(float *out, qint64 frames)
{
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    m_rendered += frames;
    m_position = double(m_rendered);
}

qint64 RecitationStream::render(float *out, qint64 frames)
{
    qint64 done = 0;
    while (done < frames) {
        float *at = out + done * 2;
        const qint64 room = frames - done;
        if (m_filter.holdsSamples()) {
            const qint64 taken = m_filter.take(at, room);
            done += taken;
            m_rendered += taken;
            if (taken > 0 || m_filter.finishing())
                continue;
        }
        if (m_silence > 0) {
            const qint64 count = std::min(room, m_silence);
            std::memset(at, 0, size_t(count) * 2 * sizeof(float));
            m_silence -= count;
            done += count;
            m_rendered += count;
            continue;
        }
        if (!m_current) {
            const bool pauseOrRateChange = !m_queue.empty()
                && (m_queue.front().silence > 0 || m_queue.front().decoder->sampleRate() != m_outputRate);
            if (m_filter.holdsSamples() && (m_queue.empty() || pauseOrRateChange)) {
                // What the filter holds of the last source is heard before a pause, or before the
                // stream runs dry (the next source may come too late to join it).
                finishFilter();
                continue;
            }
            // Filter, pause and queue are all empty here, so a short return means drained() holds,
            // as pad() requires.
            if (m_queue.empty())
                break;
            m_current = std::make_unique<Source>(std::move(m_queue.front()));
            m_queue.pop_front();
            m_silence = std::exchange(m_current->silence, 0);
            // The source begins after its pause: a position of 1254 and a pause of 4800 put it at
            // 6054.
            m_position += double(m_silence);
            m_filter.configure(m_current->decoder->sampleRate(), m_tempo);
            m_timeline.begin(m_current->id, std::llround(m_position));
            continue;
        }
        if (m_filter.passesThrough()) {
            // The recorded samples as they are, straight into the output.
            const qint64 decoded = m_current->decoder->read(at, room);
            if (decoded > 0) {
                done += decoded;
                m_rendered += decoded;
                m_position += double(decoded);
            }
            endIfDone(decoded);
            continue;
        }
        const qint64 decoded = m_current->decoder->read(m_chunk.data(), kChunkFrames);
        if (decoded > 0) {
            m_filter.put(m_chunk.data(), decoded);
            // Kept as a fraction, since rounding at each chunk would add up to a drift.
            m_position += double(decoded) * m_filter.ratio();
        }
        endIfDone(decoded);
    }
    return done;
}

} // namespace mirvale
