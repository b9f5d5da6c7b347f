#pragma once

#include <QList>
#include <QtGlobal>

namespace mirvale {

// Where each source lies in the output stream, in frames from the stream's start, and which of them
// a listener hears at a given frame. Frames between sources are silence (a pause) or nothing.
class PlaybackTimeline
{
public:
    struct Heard
    {
        quint64 current = 0;  // the source heard now, 0 for none (a pause, or nothing left)
        qint64 offset = 0;    // frames of it heard so far
        QList<quint64> ended; // sources whose last frame was heard since the last advance, in order
    };

    void begin(quint64 id, qint64 frame);
    void end(quint64 id, qint64 frame);
    // What is heard once frame frames have been heard; sources that ended are forgotten.
    Heard advance(qint64 frame);
    // The frame where a source begins, or -1 when it has not begun (or was forgotten).
    [[nodiscard]] qint64 beginning(quint64 id) const;
    void clear() { m_segments.clear(); }

private:
    struct Segment
    {
        quint64 id;
        qint64 begin;
        qint64 end; // -1 while it is still being rendered
    };
    QList<Segment> m_segments;
};

} // namespace mirvale
