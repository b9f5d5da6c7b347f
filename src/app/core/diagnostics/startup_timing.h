#pragma once

#include "core/diagnostics/log_categories.h"
#include <QString>

namespace mirvale {

// Time stamps for measuring start-up, printed only when the logging category "mirvale.timing" is
// enabled (QT_LOGGING_RULES="mirvale.timing.debug=true"). Each line reads
// "timing: <label> at <n> ms after process start, thread cpu <c> ms", where c is the CPU time the
// marking thread has used so far.
class StartupTiming
{
public:
    // Milliseconds since the system started this process (10 ms resolution on Linux), -1 when unknown.
    [[nodiscard]] static qint64 millisecondsSinceProcessStart();
    static void mark(const QString &label);
    // Marks the label once the window has presented its next frame: the moment a reader sees it.
    static void markAfterNextFrame(const QString &label);
};

} // namespace mirvale
