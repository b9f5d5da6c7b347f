#pragma once

#include <QtGlobal>

#include <memory>

namespace soundtouch {
class SoundTouch;
}

namespace mirvale {

// Changes the tempo of stereo float samples with the pitch kept, and brings them to the output's rate
// (SoundTouch). At the recorded speed and rate it is not used at all, so the samples pass unchanged.
class TempoFilter
{
public:
    explicit TempoFilter(int outputRate);
    ~TempoFilter();

    // The input's rate and the tempo (1: as recorded) of the samples put from now on.
    void configure(int inputRate, double tempo);
    // Whether samples put now would pass unchanged: recorded speed and rate, nothing held.
    [[nodiscard]] bool passesThrough() const;
    // Output frames the frames put so far come to, as a fraction (exact, whatever is still held).
    [[nodiscard]] double ratio() const { return m_ratio; }

    void put(const float *in, qint64 frames);
    // Up to frames output frames into out; what is ready now.
    qint64 take(float *out, qint64 frames);
    // What is still held comes out with the next take()s: exactly `frames` more (the length the input
    // comes to), so the filter's own padding is never heard; then it is empty.
    void finish(qint64 frames);
    // Whether samples were put since it was last emptied.
    [[nodiscard]] bool holdsSamples() const { return m_used; }
    // Whether a finish() is still handing out its frames.
    [[nodiscard]] bool finishing() const { return m_tail >= 0; }
    void clear();

private:
    int m_outputRate;
    int m_inputRate;
    double m_tempo = 1.0;
    double m_ratio = 1.0; // output frames per input frame
    std::unique_ptr<soundtouch::SoundTouch> m_touch;
    bool m_used = false; // samples were put since the last clear
    qint64 m_tail = -1;  // after a finish: frames still to hand out; -1 otherwise
};

} // namespace mirvale
