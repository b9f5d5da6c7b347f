/*
 * Keeps sources as segments in a list, appended as they begin and taken from the front once heard
 * to their end, so they must be begun in stream order.
 */
#include "core/platform/audio/playback_timeline.h"

namespace mirvale {

void PlaybackTimeline::begin(quint64 id, qint64 frame) { m_segments.append({id, frame, -1}); }

void PlaybackTimeline::end(quint64 id, qint64 frame)
{
    for (Segment &segment : m_segments) {
        if (segment.id == id && segment.end < 0)
            segment.end = frame;
    }
}

PlaybackTimeline::Heard PlaybackTimeline::advance(qint64 frame)
{
    Heard heard;
    // With segments 0 to 100 and 150 onwards, advance(100) ends the first and hears none;
    // advance(170) hears the second at offset 20.
    while (!m_segments.isEmpty() && m_segments.first().end >= 0 && m_segments.first().end <= frame)
        heard.ended.append(m_segments.takeFirst().id);
    if (!m_segments.isEmpty() && m_segments.first().begin < frame) {
        heard.current = m_segments.first().id;
        heard.offset = frame - m_segments.first().begin;
    }
    return heard;
}

qint64 PlaybackTimeline::beginning(quint64 id) const
{
    for (const Segment &segment : m_segments) {
        if (segment.id == id)
            return segment.begin;
    }
    return -1;
}

} // namespace mirvale
