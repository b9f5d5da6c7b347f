#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct mpg123_handle_struct;

namespace mirvale {

// One MP3 file in memory decoded to interleaved stereo float samples at the file's own rate. Gapless:
// the encoder's delay and padding named in the LAME/Xing header are cut, so the samples are exactly
// those that were recorded. Not thread-safe; one decoder is used by one thread at a time.
class Mp3Decoder
{
public:
    // Null, with the reason in error, when bytes are no MP3 the library can read.
    static std::unique_ptr<Mp3Decoder> open(QByteArray bytes, QString *error = nullptr);
    // Whether bytes decode from start to end without an error and are as long as their header says
    // (a file cut short decodes, but fewer frames than announced).
    [[nodiscard]] static bool decodesWhole(const QByteArray &bytes, QString *why = nullptr);

    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder &) = delete;
    Mp3Decoder &operator=(const Mp3Decoder &) = delete;

    [[nodiscard]] int sampleRate() const { return m_rate; }
    // Frames the header announces (after gapless trimming), or -1 when it does not say.
    [[nodiscard]] qint64 announcedFrames() const { return m_announced; }
    // Decodes up to frames stereo frames into out: the number decoded, 0 at the end, -1 on an error.
    qint64 read(float *out, qint64 frames);
    [[nodiscard]] QString errorString() const { return m_error; }

    struct Source; // the bytes and the library's read position in them (for its reader)

private:
    Mp3Decoder();

    mpg123_handle_struct *m_handle = nullptr;
    std::unique_ptr<Source> m_source;
    int m_rate = 0;
    qint64 m_announced = -1;
    QString m_error;
};

} // namespace mirvale
