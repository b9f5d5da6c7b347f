/*
 * Turns an MP3 held in memory into interleaved stereo floats with libmpg123, which fetches its
 * input through two callbacks over a byte array. open() fixes the output format, attaches the
 * bytes and reads the first format; read() continues from there, and decodesWhole() runs both to
 * the end to judge a file. The library keeps the address of the Source, so that object has to
 * outlive the handle.
 */
#include "core/platform/audio/mp3_decoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace mirvale {

struct Mp3Decoder::Source
{
    QByteArray bytes;
    qint64 offset = 0;
};

namespace {

mpg123_ssize_t readSource(void *handle, void *buffer, size_t bytes)
{
    auto *source = static_cast<Mp3Decoder::Source *>(handle);
    // With 100 bytes left, a request for 256 copies 100 and the next copies 0, which the library
    // takes as the end of input. The difference cannot be negative, because seekSource() refuses
    // positions past the end.
    const qint64 count = std::min<qint64>(qint64(bytes), source->bytes.size() - source->offset);
    std::memcpy(buffer, source->bytes.constData() + source->offset, size_t(count));
    source->offset += count;
    return mpg123_ssize_t(count);
}

off_t seekSource(void *handle, off_t offset, int whence)
{
    auto *source = static_cast<Mp3Decoder::Source *>(handle);
    qint64 position = offset;
    if (whence == SEEK_CUR)
        position += source->offset;
    else if (whence == SEEK_END)
        position += source->bytes.size();
    // The position just after the last byte is allowed; a read there returns 0. A refused seek
    // leaves the offset as it was.
    if (position < 0 || position > source->bytes.size())
        return off_t(-1);
    source->offset = position;
    return off_t(position);
}

QString describe(mpg123_handle *handle, int code)
{
    // MPG123_ERR says no more than that something failed; the actual reason is stored in the
    // handle. Other codes, and a failure to create the handle, have a text of their own.
    return QString::fromUtf8(handle && code == MPG123_ERR ? mpg123_strerror(handle) : mpg123_plain_strerror(code));
}

} // namespace

Mp3Decoder::Mp3Decoder()
    : m_source(std::make_unique<Source>())
{
}

Mp3Decoder::~Mp3Decoder()
{
    // Runs before the members are destroyed, so the Source still exists while the library closes.
    if (m_handle) {
        mpg123_close(m_handle);
        mpg123_delete(m_handle);
    }
}

std::unique_ptr<Mp3Decoder> Mp3Decoder::open(QByteArray bytes, QString *error)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    const auto fail = [error](const QString &why) -> std::unique_ptr<Mp3Decoder> {
        if (error)
            *error = why;
        return nullptr;
    };

    // From here the decoder owns whatever it is given, so each early return below also frees the
    // handle.
    std::unique_ptr<Mp3Decoder> decoder(new Mp3Decoder);
    int code = MPG123_OK;
    decoder->m_handle = mpg123_new(nullptr, &code);
    mpg123_handle *handle = decoder->m_handle;
    if (!handle)
        return fail(describe(nullptr, code));
    // Stereo float at the file's own rate, never resampled here; gapless; nothing printed.
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_STEREO, 0);
    mpg123_param(handle, MPG123_REMOVE_FLAGS, MPG123_AUTO_RESAMPLE, 0);
    // Clears the library's default formats, so the loop below leaves stereo float as the one
    // choice at every rate it supports.
    mpg123_format_none(handle);
    const long *rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);

    decoder->m_source->bytes = std::move(bytes);
    code = mpg123_replace_reader_handle(handle, readSource, seekSource, nullptr);
    // The bytes must already be in place here, as opening may call the reader.
    if (code == MPG123_OK)
        code = mpg123_open_handle(handle, decoder->m_source.get());
    if (code != MPG123_OK)
        return fail(describe(handle, code));

    long rate = 0;
    int channels = 0;
    int encoding = 0;
    code = mpg123_getformat(handle, &rate, &channels, &encoding);
    if (code != MPG123_OK)
        return fail(describe(handle, code));
    if (channels != 2 || encoding != MPG123_ENC_FLOAT_32 || rate <= 0)
        return fail(QStringLiteral("unexpected output format"));
    decoder->m_rate = int(rate);
    // The header's frame count, when there is one (a Xing/LAME header, or a scan of a file without it
    // would read it all: only what the header says is taken).
    const off_t length = mpg123_length(handle);
    decoder->m_announced = length > 0 ? qint64(length) : -1;
    return decoder;
}

qint64 Mp3Decoder::read(float *out, qint64 frames)
{
    if (!m_handle)
        return -1;
    qint64 total = 0;
    while (total < frames) {
        size_t done = 0;
        const int code = mpg123_read(m_handle, reinterpret_cast<unsigned char *>(out + total * 2),
                                     size_t(frames - total) * 2 * sizeof(float), &done);
        // Counted before the code is looked at, so samples that arrive together with the end or an
        // error are kept. A frame is 8 bytes: 9216 bytes done are 1152 frames.
        total += qint64(done / (2 * sizeof(float)));
        if (code == MPG123_DONE)
            break;
        if (code == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(m_handle, &rate, &channels, &encoding);
            if (rate != m_rate) {
                // A file that changes its rate midway is not one recording.
                m_error = QStringLiteral("the sample rate changes within the file");
                return total > 0 ? total : -1;
            }
            continue;
        }
        if (code != MPG123_OK) {
            m_error = describe(m_handle, code);
            return total > 0 ? total : -1;
        }
        // Success without any output would otherwise repeat this loop forever.
        if (done == 0)
            break;
    }
    return total;
}

// A file announcing 100000 frames passes with 98848 decoded and fails with 98847. Without an
// announced length (-1), it only has to decode without an error and yield some audio.
bool Mp3Decoder::decodesWhole(const QByteArray &bytes, QString *why)
{
    QString error;
    std::unique_ptr<Mp3Decoder> decoder = open(bytes, &error);
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    if (!decoder)
        return fail(error);
    std::vector<float> scratch(8192 * 2);
    qint64 decoded = 0;
    for (;;) {
        const qint64 frames = decoder->read(scratch.data(), 8192);
        // read() returns a positive count when an error follows good samples, so the error text is
        // checked as well as the sign.
        if (frames < 0 || !decoder->errorString().isEmpty())
            return fail(decoder->errorString());
        if (frames == 0)
            break;
        decoded += frames;
    }
    if (decoded == 0)
        return fail(QStringLiteral("no audio"));
    // One MPEG frame (1152 samples) of slack for decoders that round the last frame.
    if (decoder->announcedFrames() > 0 && decoded + 1152 < decoder->announcedFrames())
        return fail(QStringLiteral("cut short: %1 of %2 samples").arg(decoded).arg(decoder->announcedFrames()));
    return true;
}

} // namespace mirvale
