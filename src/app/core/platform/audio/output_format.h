#pragma once

#include <QAudioDevice>
#include <QAudioFormat>

namespace mirvale {

// The format the recitation is rendered in for device: one the device takes as it is, so that no
// converter of the platform stands between the samples and the speaker.
[[nodiscard]] QAudioFormat outputFormatFor(const QAudioDevice &device);
// Readies the calling thread to drive an audio output (Windows: its COM apartment).
void prepareOutputThread();

} // namespace mirvale
