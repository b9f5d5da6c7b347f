#include "core/platform/audio/recitation_output.h"
#include "core/diagnostics/log_categories.h"

#include "core/platform/audio/output_format.h"

#include <QAudioSink>
#include <QDeadlineTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMediaDevices>
#include <QScopedValueRollback>

#include <algorithm>
#include <cmath>

namespace mirvale {

namespace {
constexpr qint64 kBufferUs = 200'000; // what the sink holds ahead: room for a busy machine
constexpr int kTickMs = 10;
constexpr qint64 kStallMs = 3000;    // written but not played for this long: the output stopped
constexpr int kLingerMs = 500;       // a device's latency beyond the sink's account, at the most
constexpr qint64 kPadLowUs = 40'000; // silence is added while the sink holds less than this
} // namespace

RecitationOutput::RecitationOutput(QObject *parent)
    : QObject(parent)
    , m_timer(this) // children, so they move to the output's thread with it
    , m_lingerTimer(this)
{
    m_timer.setInterval(kTickMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &RecitationOutput::tick);
    m_lingerTimer.setSingleShot(true);
    connect(&m_lingerTimer, &QTimer::timeout, this, &RecitationOutput::closeSink);
}

RecitationOutput::~RecitationOutput() { closeSink(); }

qint64 RecitationOutput::heardFrames(qint64 written, qint64 buffered, qint64 clockFrames)
{
    return std::max<qint64>(0, std::min(written - std::max<qint64>(0, buffered), clockFrames));
}

bool RecitationOutput::ensureSink()
{
    if (m_device)
        return true;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        fail(QStringLiteral("no audio output"));
        return false;
    }
    m_format = outputFormatFor(device);
    m_sink = std::make_unique<QAudioSink>(device, m_format);
    m_sink->setBufferSize(m_format.bytesForDuration(kBufferUs));
    connect(m_sink.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (m_sink && state == QAudio::StoppedState && m_sink->error() != QAudio::NoError
            && m_sink->error() != QAudio::UnderrunError)
            fail(QStringLiteral("the audio output stopped (error %1)").arg(int(m_sink->error())));
    });
    {
        const QScopedValueRollback busy(m_inSinkCall, true);
        m_device = m_sink->start();
    }
    if (!m_device || m_sink->error() == QAudio::OpenError || m_sink->error() == QAudio::FatalError) {
        fail(QStringLiteral("the audio output cannot be opened"));
        return false;
    }
    qCDebug(lcAudioOutput) << "output opened" << m_format << "buffer" << m_sink->bufferSize();
    m_stream = std::make_unique<RecitationStream>(m_format.sampleRate());
    m_stream->setTempo(m_tempo);
    m_written = 0;
    m_heard = 0;
    m_base = 0;
    m_current = 0;
    m_stalledSince = -1;
    m_paused = false;
    m_failed = false;
    return true;
}

bool RecitationOutput::allHeard() const
{
    return m_stream && m_stream->drained() && m_heard - m_base >= m_stream->soundEnd();
}

void RecitationOutput::play(quint64 id, const QString &path, bool replace, int silenceMs)
{
    QString why;
    QFile file(path);
    std::unique_ptr<Mp3Decoder> decoder;
    if (file.open(QIODevice::ReadOnly))
        decoder = Mp3Decoder::open(file.readAll(), &why);
    else
        why = file.errorString();
    if (!decoder) {
        emit sourceFailed(id, why);
        return;
    }
    if (replace) {
        m_failed = false;
        const bool lingering = m_lingerTimer.isActive();
        m_lingerTimer.stop();
        if (m_sink && !m_paused && (lingering || allHeard())) {
            // Only silence, or the last of a recitation that ended, is on its way: the new stream
            // follows it in the same sink.
            m_stream->clear();
            m_base = m_written;
            m_current = 0;
        } else {
            // What was queued or is still in the sink's buffer is not to be heard.
            closeSink();
        }
    }
    if (!ensureSink())
        return;
    const qint64 silence = replace ? 0 : qint64(silenceMs) * m_format.sampleRate() / 1000;
    m_stream->append(id, std::move(decoder), silence);
    if (!m_paused && !m_timer.isActive())
        m_timer.start();
    tick(); // the first frames go out now, not a tick later
}

void RecitationOutput::dropQueued()
{
    if (m_stream)
        m_stream->dropUnbegun();
}

void RecitationOutput::pause()
{
    if (!m_sink || m_paused || m_lingerTimer.isActive())
        return;
    m_paused = true;
    m_timer.stop();
    m_sink->suspend();
}

void RecitationOutput::resume()
{
    if (!m_sink || !m_paused)
        return;
    m_paused = false;
    m_stalledSince = -1;
    m_sink->resume();
    m_timer.start();
}

void RecitationOutput::release()
{
    if (m_sink && !m_paused && allHeard()) {
        // Everything was heard by the sink's account, but the device may still be playing the last
        // of it (its own latency is not in every platform's account): it goes on with silence until
        // that has surely played.
        m_stream->clear();
        m_base = m_written;
        m_current = 0;
        if (!m_lingerTimer.isActive())
            m_lingerTimer.start(kLingerMs);
        return;
    }
    closeSink();
}

void RecitationOutput::perform(const std::function<void()> &step)
{
    // Stopping or opening a sink can run other events of this thread, a command among them: it waits
    // for the one running, so commands take effect in the order they were given.
    if (m_performing) {
        m_deferred.push_back(step);
        return;
    }
    m_performing = true;
    step();
    while (!m_deferred.empty()) {
        const std::function<void()> next = std::move(m_deferred.front());
        m_deferred.pop_front();
        next();
    }
    m_performing = false;
}

void RecitationOutput::closeSink()
{
    m_timer.stop();
    m_lingerTimer.stop();
    // Let go of before it is stopped: what runs meanwhile finds no sink.
    std::unique_ptr<QAudioSink> sink = std::move(m_sink);
    m_device = nullptr;
    if (sink) {
        sink->disconnect(this);
        const QScopedValueRollback busy(m_inSinkCall, true);
        sink->stop();
    }
    if (m_stream)
        m_stream->clear();
    m_written = 0;
    m_heard = 0;
    m_base = 0;
    m_current = 0;
    m_paused = false;
}

void RecitationOutput::setTempo(double tempo)
{
    m_tempo = tempo;
    if (m_stream)
        m_stream->setTempo(tempo);
}

void RecitationOutput::fail(const QString &why)
{
    if (m_failed)
        return;
    m_failed = true;
    qCWarning(lcAudioOutput).noquote() << why;
    closeSink();
    emit outputFailed(why);
}

qint64 RecitationOutput::write(const float *frames, qint64 count)
{
    const int channels = m_format.channelCount();
    const int bytesPerSample = m_format.bytesPerSample();
    m_converted.resize(qsizetype(count * channels * bytesPerSample));
    char *out = m_converted.data();
    for (qint64 i = 0; i < count; ++i) {
        for (int c = 0; c < channels; ++c) {
            // Mono gets both sides; channels beyond the two stay silent.
            float v = channels == 1 ? 0.5f * (frames[2 * i] + frames[2 * i + 1]) : c < 2 ? frames[2 * i + c] : 0.0f;
            v = std::clamp(v, -1.0f, 1.0f);
            switch (m_format.sampleFormat()) {
            case QAudioFormat::Float: reinterpret_cast<float *>(out)[0] = v; break;
            case QAudioFormat::Int32: reinterpret_cast<qint32 *>(out)[0] = qint32(std::lrint(v * 2147483520.0)); break;
            case QAudioFormat::UInt8: reinterpret_cast<quint8 *>(out)[0] = quint8(std::lrint(v * 127.0f) + 128); break;
            default: reinterpret_cast<qint16 *>(out)[0] = qint16(std::lrint(v * 32767.0f)); break;
            }
            out += bytesPerSample;
        }
    }
    const qint64 bytes = m_device->write(m_converted.constData(), m_converted.size());
    return bytes > 0 ? bytes / m_format.bytesPerFrame() : 0;
}

void RecitationOutput::tick()
{
    if (!m_sink || !m_device || m_paused || m_inSinkCall)
        return;
    const int bytesPerFrame = m_format.bytesPerFrame();
    const qint64 room = m_sink->bytesFree() / bytesPerFrame;
    if (room > 0) {
        m_render.resize(size_t(room) * 2);
        qint64 rendered = m_stream->drained() ? 0 : m_stream->render(m_render.data(), room);
        const qint64 buffered = m_sink->bufferSize() / bytesPerFrame - room;
        const qint64 low = m_format.framesForDuration(kPadLowUs);
        if (rendered == 0 && m_stream->drained() && buffered < low) {
            // Nothing to play yet: silence, a little at a time, so what comes next is not held up.
            rendered = std::min(room, low);
            m_stream->pad(m_render.data(), rendered);
            qCDebug(lcAudioOutput) << "padding" << rendered << "at" << m_written << "sound end"
                                   << m_stream->soundEnd() + m_base;
        }
        if (rendered > 0) {
            const qint64 written = write(m_render.data(), rendered);
            m_written += written;
            if (written < rendered)
                qCWarning(lcAudioOutput) << "the sink took" << written << "of" << rendered << "frames";
        }
    }
    for (const auto &[id, why] : m_stream->takeFailures())
        emit sourceFailed(id, why);
    report();
}

void RecitationOutput::report()
{
    const int bytesPerFrame = m_format.bytesPerFrame();
    const qint64 buffered = (m_sink->bufferSize() - m_sink->bytesFree()) / bytesPerFrame;
    const qint64 clock = m_format.framesForDuration(m_sink->processedUSecs());
    const qint64 heardNow = std::max(m_heard, heardFrames(m_written, buffered, clock));
    const qint64 now = QDeadlineTimer::current().deadline();
    if (heardNow == m_heard && m_written > heardNow) {
        // Frames written, and the device plays none of them.
        if (m_stalledSince < 0)
            m_stalledSince = now;
        else if (now - m_stalledSince > kStallMs) {
            fail(QStringLiteral("the audio output stopped playing"));
            return;
        }
    } else {
        m_stalledSince = -1;
    }
    m_heard = heardNow;
    const PlaybackTimeline::Heard at = m_stream->timeline().advance(heardNow - m_base);
    if (!at.ended.isEmpty() || at.current != m_current) {
        m_current = at.current;
        emit heard(at.current, at.offset * 1000 / m_format.sampleRate(), at.ended);
    }
}

} // namespace mirvale
