#include "core/diagnostics/startup_timing.h"
#include "core/diagnostics/log_categories.h"

#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <ctime>
#include <unistd.h>
#endif

namespace mirvale {

namespace {
#if defined(Q_OS_WIN)
qint64 fileTimeMilliseconds(FILETIME time) // 100-ns units
{
    return qint64((quint64(time.dwHighDateTime) << 32) | time.dwLowDateTime) / 10000;
}

// The process's creation time from the system, on the same clock as the current time.
std::optional<qint64> millisecondsSinceStart()
{
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return std::nullopt;
    GetSystemTimePreciseAsFileTime(&now);
    return fileTimeMilliseconds(now) - fileTimeMilliseconds(created);
}
#else
// The process's start, in clock ticks since boot: field 22 of /proc/self/stat, counted after the
// command name, which may itself hold spaces and parentheses.
std::optional<qint64> startTicks()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    constexpr int kStartTimeAfterName = 19; // field 22 overall; fields 1 and 2 are the pid and the name
    bool ok = false;
    const qint64 ticks = fields.value(kStartTimeAfterName).toLongLong(&ok);
    return ok ? std::optional<qint64>(ticks) : std::nullopt;
}

std::optional<qint64> millisecondsSinceStart()
{
    static const std::optional<qint64> start = startTicks();
    timespec now{};
    if (!start || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::nullopt;
    const qint64 ticksPerSecond = sysconf(_SC_CLK_TCK);
    const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    return nowMs - *start * 1000 / ticksPerSecond;
}
#endif

// CPU time the calling thread has used: unlike the time stamps, hardly moved by other processes.
qint64 threadCpuMilliseconds()
{
#if defined(Q_OS_WIN)
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return -1;
    return fileTimeMilliseconds(kernel) + fileTimeMilliseconds(user);
#else
    timespec used{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used) != 0)
        return -1;
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
#endif
}
} // namespace

qint64 StartupTiming::millisecondsSinceProcessStart() { return millisecondsSinceStart().value_or(-1); }

void StartupTiming::mark(const QString &label)
{
    if (lcTiming().isDebugEnabled())
        qCDebug(lcTiming).noquote() << "timing:" << label << "at" << millisecondsSinceProcessStart()
                                    << "ms after process start, thread cpu" << threadCpuMilliseconds() << "ms";
}

void StartupTiming::markAfterNextFrame(const QString &label)
{
    if (!lcTiming().isDebugEnabled())
        return;
    QQuickWindow *window = nullptr;
    for (QWindow *candidate : QGuiApplication::topLevelWindows()) {
        window = qobject_cast<QQuickWindow *>(candidate);
        if (window)
            break;
    }
    if (!window) {
        mark(label);
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [connection, label] {
        QObject::disconnect(*connection);
        mark(label);
    });
    window->update();
}

} // namespace mirvale
