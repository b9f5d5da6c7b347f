#include "core/platform/audio/output_format.h"

namespace mirvale {

QAudioFormat outputFormatFor(const QAudioDevice &device)
{
    Q_UNUSED(device)
    // The sound server converts whatever it is given; 44.1 kHz is what the recitation files are
    // recorded at, so they reach it sample for sample.
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

void prepareOutputThread() {}

} // namespace mirvale
