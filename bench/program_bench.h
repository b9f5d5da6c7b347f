#pragma once

#include "program_session.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QTextStream>

#include <optional>

// What the benchmarks that drive the built program share: starting it and waiting for its first
// card, the frames that show an item, and the figures' wording.
namespace program_bench {

// "software renderer" or "default renderer", as QT_QUICK_BACKEND chooses.
[[nodiscard]] QString rendererName();

// The middle value (the upper one of an even count); -1 for none.
[[nodiscard]] qint64 median(QList<qint64> values);

// SQL that gives the first range of chapter 3 an explanation of 400 paragraphs of about 280
// characters, some 117 000 in all.
extern const QByteArray kLongExplanation;

// The id of the first range of `chapter` in the program's database; -1 when it cannot be read.
[[nodiscard]] qint64 firstRange(const QString &database, int chapter);

// Prints what failed and the program's output; the process's exit code for a failed run.
int failed(QTextStream &out, const QString &what, ProgramSession &program);

// Starts the program and waits for the first card of the chapter it opens on; false (and why, with
// the program's output, printed) when it does not come.
[[nodiscard]] bool startReading(ProgramSession &program, QTextStream &out);

// The middle of the part of an item the window shows.
[[nodiscard]] QPointF shownMiddle(const QJsonObject &item);

// Clicks the item where it shows; the program's clock at the click.
std::optional<qint64> clickNow(ProgramSession &program, const QString &name);

// The program's clock at the first frame that showed the tracked item, once one has.
[[nodiscard]] std::optional<qint64> firstShown(ProgramSession &program);

// The program's clock at the last frame that moved the tracked item (`name`, or the one tracked last)
// (or, when none moved it, the first that showed it), once no frame has moved it for `quietMs`;
// nothing when it still moves after the driver's wait.
[[nodiscard]] std::optional<qint64> atRest(ProgramSession &program, qint64 quietMs, bool shownCounts,
                                           const QString &name = {});

} // namespace program_bench
