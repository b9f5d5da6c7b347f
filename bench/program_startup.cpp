// Start-up overhead of the built program: from process start to the first frame that shows a card of
// chapter 1, less the loader's fixed 2500 ms wait. Runs the program several times on the current
// display with a local backend that offers no update, and prints each run and the median.
//
//   program_startup [runs]      (default 5)
#include "local_backend.h"
#include "program_session.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

namespace {
constexpr qint64 kFixedWaitMs = 2500;
const char *const kStages[] = {"loader started", "frame prepared",        "loader finished",
                               "frame built",    "chapter 1 first frame", "chapter 1 first page read"};
constexpr qint64 kTargetMs = 400;
// Chapter 1 shown after the wait ends (the loader's start plus the wait): all that is left then is
// the services, the first query and the first card.
constexpr qint64 kAfterWaitSoftwareTargetMs = 150;
constexpr qint64 kAfterWaitDefaultTargetMs = 250;
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTextStream out(stdout);
    QList<qint64> overheads;
    QList<qint64> loaderDone;
    QList<qint64> afterWait;
    const bool software = !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND");
    const QString renderer = software ? qEnvironmentVariable("QT_QUICK_BACKEND") + QStringLiteral(" renderer")
                                      : QStringLiteral("default renderer");
    for (int run = 0; run < runs; ++run) {
        TestEnvironment home; // a fresh home: every run is a first start, copying the shipped database
        LocalBackend backend;
        ProgramSession program({backend.apiUrl(), backend.recitationUrl(), {}, true});
        QString why;
        if (!program.start(&why)) {
            out << "run " << run + 1 << ": the program did not start: " << why << Qt::endl;
            return 1;
        }
        if (!ProgramSession::waitUntil(
                [&] { return program.timingMark(QStringLiteral("chapter 1 shown")).has_value(); }, 30000)) {
            out << "run " << run + 1 << ": chapter 1 was never shown" << Qt::endl << program.log() << Qt::endl;
            return 1;
        }
        const qint64 shown = *program.timingMark(QStringLiteral("chapter 1 shown"));
        overheads << shown - kFixedWaitMs;
        loaderDone << program.timingMark(QStringLiteral("loader finished")).value_or(-1);
        afterWait << shown - (program.timingMark(QStringLiteral("loader started")).value_or(0) + kFixedWaitMs);
        out << "run " << run + 1 << ": chapter 1 shown at " << shown << " ms, loader finished at " << loaderDone.last()
            << " ms; overhead " << overheads.last() << " ms, " << afterWait.last() << " ms after the wait ended (";
        // Where the time after the wait goes, stage by stage.
        for (const char *stage : kStages)
            out << stage << " " << program.timingMark(QString::fromLatin1(stage)).value_or(-1) - kFixedWaitMs << ", ";
        out << "less the wait)" << Qt::endl;
        (void)program.close();
    }
    std::sort(overheads.begin(), overheads.end());
    const qint64 median = overheads.at(overheads.size() / 2);
    out << "start-up overhead: median " << median << " ms over " << runs << " runs (min " << overheads.first()
        << ", max " << overheads.last() << "); target under " << kTargetMs
        << " ms: " << (median < kTargetMs ? "met" : "missed") << " (" << renderer << ")" << Qt::endl;
    std::sort(afterWait.begin(), afterWait.end());
    const qint64 afterWaitMedian = afterWait.at(afterWait.size() / 2);
    const qint64 afterWaitTarget = software ? kAfterWaitSoftwareTargetMs : kAfterWaitDefaultTargetMs;
    out << "chapter 1 shown after the wait ended: median " << afterWaitMedian << " ms (min " << afterWait.first()
        << ", max " << afterWait.last() << "); target at most " << afterWaitTarget
        << " ms: " << (afterWaitMedian <= afterWaitTarget ? "met" : "missed") << " (" << renderer << ")" << Qt::endl;
    return 0;
}
