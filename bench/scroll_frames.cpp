// Frames while a reader scrolls the first range of chapter 3, whose explanation has 400 paragraphs
// (about 117 000 characters), with the mouse wheel, a notch at a time at a steady pace. Each frame's
// time is the one the program's own render loop reports (Qt's logging category
// qt.scenegraph.time.renderloop: polish, sync, render and swap of that frame). Prints the share of
// frames over 16 ms (goal at most 1 %), the longest frame (goal none over 50 ms) and the longest
// wait between two frames while the wheel turns.
//
//   scroll_frames [notches]      (default 150)
//
// The content is the shipped database with that long explanation, offered by the local backend as
// an update (MIRVALE_DATA_DIR names the data folder that holds the shipped file).
#include "journey_support.h"
#include "local_backend.h"
#include "program_bench.h"
#include "program_session.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>

#include <algorithm>

using namespace program_bench;

namespace {
constexpr double kSlowFrameMs = 16;
constexpr double kSlowShareGoalPercent = 1;
constexpr double kLongestGoalMs = 50;
constexpr int kNotchIntervalMs = 40;

struct Frame
{
    double at = 0; // s, the message's time after process start
    int ms = 0;
    int render = -1; // of which rendering the scene and presenting it, where the loop says
    int swap = -1;
};

int medianPart(QList<int> values)
{
    values.removeAll(-1);
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

QList<Frame> framesIn(const QString &log)
{
    // "<time> ... rendered ... in <n>ms", as the threaded, basic and software loops word it.
    static const QRegularExpression line(
        QStringLiteral("^\\s*(\\d+\\.\\d+) .*rendered(?: with '\\w+' renderloop)? in (\\d+)ms[^\\n]*"),
        QRegularExpression::MultilineOption);
    QList<Frame> frames;
    for (auto it = line.globalMatch(log); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        static const QRegularExpression parts(QStringLiteral("render=(\\d+), swap=(\\d+)"));
        const QRegularExpressionMatch p = parts.match(m.captured(0));
        frames.append({m.captured(1).toDouble(), m.captured(2).toInt(), p.hasMatch() ? p.captured(1).toInt() : -1,
                       p.hasMatch() ? p.captured(2).toInt() : -1});
    }
    return frames;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int notches = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 150;
    QTextStream out(stdout);
    const QString renderer = rendererName();

    TestEnvironment home;
    LocalBackend backend;
    const QByteArray content = updatedDatabase(home.home(), kLongExplanation);
    if (content.isEmpty()) {
        out << "the content with the long explanation could not be made (MIRVALE_DATA_DIR unset?)" << Qt::endl;
        return 1;
    }
    backend.offer(3, content);
    ProgramSession program({backend.apiUrl(),
                            backend.recitationUrl(),
                            {QStringLiteral("QT_LOGGING_RULES=qt.scenegraph.time.renderloop.debug=true"),
                             QStringLiteral("QT_MESSAGE_PATTERN=%{time process} %{message}")},
                            false});
    if (!startReading(program, out))
        return 1;
    if (!program.waitForItem(QStringLiteral("chapterRow3")) || !program.click(QStringLiteral("chapterRow3"))
        || !ProgramSession::waitUntil([&] {
               return program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt() == 3;
           })) {
        out << "chapter 3 could not be opened" << Qt::endl;
        return 1;
    }
    (void)program.settledItem(QStringLiteral("rangeDetails"));
    (void)ProgramSession::waitUntil([] { return false; }, 1500); // its blocks arrive over the next frames
    const qsizetype mark = program.log().size();
    for (int n = 0; n < notches; ++n) {
        if (!program.wheel(QStringLiteral("chapterList"), 1)) {
            out << "the chapter's list could not be scrolled" << Qt::endl;
            return 1;
        }
        (void)ProgramSession::waitUntil([] { return false; }, kNotchIntervalMs);
    }
    (void)ProgramSession::waitUntil([] { return false; }, 1000);
    const QList<Frame> frames = framesIn(program.log().mid(mark));
    (void)program.close();
    if (frames.size() < notches / 4) {
        out << "only " << frames.size() << " frames reported for " << notches
            << " notches: the render loop's timing is not printed" << Qt::endl;
        return 1;
    }
    const qsizetype slow =
        std::count_if(frames.begin(), frames.end(), [](const Frame &f) { return f.ms > kSlowFrameMs; });
    const int longest =
        std::max_element(frames.begin(), frames.end(), [](auto &a, auto &b) { return a.ms < b.ms; })->ms;
    double longestGap = 0;
    for (qsizetype i = 1; i < frames.size(); ++i)
        longestGap = std::max(longestGap, (frames[i].at - frames[i - 1].at) * 1000);
    const double share = 100.0 * double(slow) / double(frames.size());
    out << "scrolling the 400-paragraph range (" << renderer << "): " << frames.size() << " frames for " << notches
        << " wheel notches" << Qt::endl;
    out << "frames over 16 ms: " << QString::number(share, 'f', 1) << " % (" << slow << "); goal at most "
        << kSlowShareGoalPercent << " %: " << (share <= kSlowShareGoalPercent ? "met" : "missed") << Qt::endl;
    out << "longest frame: " << longest << " ms; goal none over " << kLongestGoalMs
        << " ms: " << (longest <= kLongestGoalMs ? "met" : "missed") << Qt::endl;
    QList<int> renders, swaps;
    for (const Frame &f : frames) {
        renders << f.render;
        swaps << f.swap;
    }
    out << "median frame parts: render " << medianPart(renders) << " ms, swap " << medianPart(swaps) << " ms"
        << Qt::endl;
    out << "longest wait between two frames while scrolling: " << QString::number(longestGap, 'f', 0) << " ms"
        << Qt::endl;
    return 0;
}
