/*
 * Runs a sound server that writes into a named pipe, while a reader thread empties that pipe at
 * the pace of the clock and appends the bytes to a shared buffer. start() has to make the pipe,
 * open its reading end, launch the server and start the thread in that order, and then waits until
 * a silent client stays connected. The buffer is shared with the callers' thread under a mutex,
 * and an atomic flag ends the reader. stop() takes the processes down before the thread.
 */
#include "support/sound_recording.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <QThread>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr qint64 kBytesPerSecond = SoundRecording::kRate * 4;
constexpr int kPipeBytes = 4096;
} // namespace

SoundRecording::SoundRecording() = default;

// A std::thread destroyed while still joinable terminates the program, so the join in stop() has
// to happen here at the latest.
SoundRecording::~SoundRecording() { stop(); }

QString SoundRecording::serverAddress() const { return QStringLiteral("unix:") + m_dir.filePath("native"); }

void SoundRecording::useInThisProcess() const { qputenv("PULSE_SERVER", serverAddress().toUtf8()); }

QProcessEnvironment SoundRecording::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", serverAddress());
    env.insert("PULSE_RUNTIME_PATH", m_dir.path());
    env.insert("PULSE_STATE_PATH", m_dir.filePath("state"));
    env.insert("HOME", m_dir.path());
    return env;
}

void SoundRecording::drain(int fd)
{
    // Reads what real time owes since the start, every 2 ms: the sink, held back by the small pipe,
    // plays at exactly this rate.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    qint64 taken = 0;
    char buffer[kPipeBytes * 4];
    while (m_reading) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Counting from the start rather than from the last round lets a late wake-up be made good
        // instead of adding drift. After the first 2 ms, 2000 * 176400 / 1000000 gives 352 bytes,
        // or 88 frames.
        const qint64 owed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started).count()
                * kBytesPerSecond / 1000000
            - taken;
        qint64 want = std::min<qint64>(owed - owed % 4, sizeof buffer);
        while (want > 0) {
            const ssize_t got = ::read(fd, buffer, size_t(want));
            if (got <= 0)
                break; // the sink is behind: what it owes comes with the next reads
            {
                // Held for the append alone, so samples() and frames() never wait for a read.
                std::lock_guard guard(m_lock);
                m_samples.append(buffer, qsizetype(got));
            }
            taken += got;
            want -= got;
        }
    }
    ::close(fd);
}

bool SoundRecording::start()
{
    const QString fifo = m_dir.filePath("sink.fifo");
    // mkfifo fails if the file exists, so a second start() on the same object ends here once the
    // pipe has been made.
    if (!m_dir.isValid() || mkfifo(fifo.toLocal8Bit().constData(), 0600) != 0) {
        m_error = QStringLiteral("cannot make the sink's pipe");
        return false;
    }
    // O_NONBLOCK lets the open succeed although no writer exists yet; a blocking open would wait
    // for the server, which is started further down. It also keeps drain() from hanging on an
    // empty pipe.
    const int fd = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0 || fcntl(fd, F_SETPIPE_SZ, kPipeBytes) < 0) {
        m_error = QStringLiteral("cannot open the sink's pipe or make it small");
        return false;
    }
    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(environment());
    m_server->setStandardOutputFile(m_dir.filePath("pulse.log"));
    m_server->setStandardErrorFile(m_dir.filePath("pulse.log"));
    m_server->start(QStringLiteral("pulseaudio"),
                    {"--daemonize=no", "--exit-idle-time=-1", "-n", "--log-target=stderr",
                     "--load=module-native-protocol-unix socket=" + m_dir.filePath("native") + " auth-anonymous=1",
                     "--load=module-pipe-sink file=" + fifo + " sink_name=recording format=s16le rate=44100 channels=2",
                     "--load=module-always-sink"});
    // The reader is not running yet, so the descriptor is closed here; from the thread's start on,
    // drain() owns and closes it.
    if (!m_server->waitForStarted(5000)) {
        ::close(fd);
        m_error = QStringLiteral("pulseaudio did not start");
        return false;
    }
    // Set before the thread starts, or drain() could see false and return at once.
    m_reading = true;
    m_reader = std::thread([this, fd] { drain(fd); });
    // A silent stream keeps the sink playing, so pauses between the program's streams are recorded.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        m_silence = std::make_unique<QProcess>();
        m_silence->setProcessEnvironment(environment());
        m_silence->setStandardInputFile(QStringLiteral("/dev/zero"));
        m_silence->start(QStringLiteral("pacat"),
                         {"--playback", "--raw", "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=50",
                          "--stream-name=silence"});
        // A started server process may not accept connections yet, and pacat exits when it cannot
        // connect. One that survives 300 ms counts as connected; otherwise a new one is tried
        // until the deadline.
        if (m_silence->waitForStarted(5000) && !m_silence->waitForFinished(300))
            break; // connected and playing
        QThread::msleep(100);
    }
    // On this failure the server and the reader are still there; stop() or the destructor ends
    // them.
    if (m_silence->state() != QProcess::Running) {
        QFile log(m_dir.filePath("pulse.log"));
        m_error = QStringLiteral("the recording server did not start: ")
            + (log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(600)) : QString());
        return false;
    }
    return true;
}

QByteArray SoundRecording::samples() const
{
    std::lock_guard guard(m_lock);
    // A read may end in the middle of a frame, so the incomplete tail is held back: 10 bytes
    // recorded give 8.
    return m_samples.left(m_samples.size() - m_samples.size() % 4);
}

qint64 SoundRecording::frames() const
{
    std::lock_guard guard(m_lock);
    return m_samples.size() / 4;
}

QByteArray SoundRecording::settledSamples() const
{
    // The pipe (23 ms) and the sink's own latency.
    QTest::qWait(300);
    return samples();
}

void SoundRecording::stop()
{
    for (std::unique_ptr<QProcess> *process : {&m_silence, &m_server}) {
        if (*process && (*process)->state() != QProcess::NotRunning) {
            (*process)->terminate();
            if (!(*process)->waitForFinished(3000))
                (*process)->kill();
            (*process)->waitForFinished(1000);
        }
        process->reset();
    }
    // Cleared only after the server has gone, so its pipe is still being emptied while it shuts
    // down. The samples stay readable afterwards, and a repeated call finds nothing left to end.
    m_reading = false;
    if (m_reader.joinable())
        m_reader.join();
}
