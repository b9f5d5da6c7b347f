#pragma once

#include "core/platform/audio/mp3_decoder.h"
#include "core/platform/audio/playback_timeline.h"
#include "core/platform/audio/tempo_filter.h"

#include <deque>
#include <memory>
#include <vector>

namespace mirvale {

// The sources of one recitation rendered one after the other into one stream of stereo float frames
// at the output's rate: each source's samples follow the last one's with nothing between them but a
// pause asked for, at the tempo set. Decoding happens as frames are asked for, so only the files
// themselves are held. The timeline says where each source lies in the stream.
class RecitationStream
{
public:
    explicit RecitationStream(int outputRate);

    // Queues a source to follow the ones queued, after silenceFrames of silence (at the output's rate).
    void append(quint64 id, std::unique_ptr<Mp3Decoder> decoder, qint64 silenceFrames);
    // Drops the queued sources that have not begun to render.
    void dropUnbegun();
    // Whether a source of this id is queued and has not begun to render.
    [[nodiscard]] bool isQueued(quint64 id) const;
    // Drops everything; the stream starts again at frame 0.
    void clear();
    // The tempo of what is rendered from now on (1: as recorded).
    void setTempo(double tempo);

    // Renders up to frames frames into out (interleaved stereo); fewer when there is nothing more to
    // render yet.
    qint64 render(float *out, qint64 frames);
    // Renders frames of silence after everything queued (drained() must hold): what keeps an output
    // from running dry while it waits for more. A source queued later begins after it.
    void pad(float *out, qint64 frames);
    // Frames rendered since the start.
    [[nodiscard]] qint64 rendered() const { return m_rendered; }
    // The frame where the last source to end ended (0 before any did).
    [[nodiscard]] qint64 soundEnd() const { return m_soundEnd; }
    // Whether everything queued has been rendered.
    [[nodiscard]] bool drained() const;
    PlaybackTimeline &timeline() { return m_timeline; }
    // Sources that could not be decoded to their end since the last call, with the reason.
    std::vector<std::pair<quint64, QString>> takeFailures() { return std::exchange(m_failures, {}); }

private:
    struct Source
    {
        quint64 id;
        std::unique_ptr<Mp3Decoder> decoder;
        qint64 silence;
    };
    // Starts handing out what the filter holds, exactly as much as the input comes to.
    void finishFilter();
    // Ends the current source after a read that gave decoded frames, if that was its end or an error.
    void endIfDone(qint64 decoded);

    int m_outputRate;
    TempoFilter m_filter;
    double m_tempo = 1.0;
    std::deque<Source> m_queue;
    std::unique_ptr<Source> m_current;
    qint64 m_silence = 0;  // frames of a pause still to render
    double m_position = 0; // where the input rendered so far ends in the stream, in frames
    qint64 m_rendered = 0; // frames handed out
    qint64 m_soundEnd = 0; // where the last source to end ended
    std::vector<float> m_chunk;
    PlaybackTimeline m_timeline;
    std::vector<std::pair<quint64, QString>> m_failures;
};

} // namespace mirvale
