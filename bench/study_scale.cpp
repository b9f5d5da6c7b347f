// The running program with a full study file beside the same program with none: a note at every
// verse (6236, the most the store holds: one per chapter and first verse, so the 10,000 notes asked
// for cannot all be kept) and 10,000 highlights spread over every verse in turn, all four colours,
// 16,236 rows in the study list. In the same home, first without the study data, then with it:
// - chapter 2 opened from the drawer, to its first card drawn (median of the tries);
// - chapter 2 scrolled with the wheel, a notch every 40 ms: the share of frames over 16 ms and the
//   longest (the render loop's own timing, as scroll_frames reads it);
// and with it only:
// - the study list opened from the more menu, click to the first frame showing its first row;
// - a letter typed into its search, to the first frame showing the outcome (no row holds it), and
//   the same search timed in this process on the list as the view holds it.
// Each figure is printed beside its goal.
//
//   study_scale [tries]      (default 3)
#include "journey_support.h"
#include "local_backend.h"
#include "program_bench.h"
#include "program_session.h"
#include "support/test_environment.h"

#include "features/study/data/study_list.h"
#include "features/study/data/study_store.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

using namespace mirvale;

namespace {
// This is more than the 6236 verses, so the highlights go round: the first 3764 verses get a
// second one.
constexpr int kHighlights = 10000;
// A quarter of this, 25, is also the fewest frames scroll accepts as a usable measurement.
constexpr int kNotches = 100;
constexpr int kNotchIntervalMs = 40;
constexpr qint64 kListTargetMs = 100;
constexpr double kSearchTargetMs = 10;
constexpr double kSlowFrameMs = 16;
// "As fast as without": within this share of the figure without study data.
constexpr double kSameWithinPercent = 10;
// It must occur in no text that fill writes, since oneTry waits for the empty outcome of a search
// for it. The words and the full stop of sentence hold no Latin letter.
const QString kSearchLetter = QStringLiteral("q");

const QStringList kWords = [] {
    QStringList words;
    for (const char *w : {"真主", "使者", "信士", "经文", "启示", "敬畏", "天园", "火狱", "祈祷", "斋戒",
                          "天课", "朝觐", "先知", "众人", "清算", "复活", "慈悲", "饶恕", "正道", "迷误"})
        words << QString::fromUtf8(w);
    return words;
}();

// The text depends on the arguments alone, so each run fills the file with the same content. Seed
// 1 with 3 words takes the words at 7, 10 and 13. The step of 3 shares no factor with the 20
// words, so all of them pass before one repeats. A full stop follows every seventh word.
QString sentence(int seed, int words)
{
    QString text;
    for (int i = 0; i < words; ++i)
        text += kWords.at((seed * 7 + i * 3) % kWords.size()) + (i % 7 == 6 ? QStringLiteral("。") : QString());
    return text;
}

// Every verse's note, and the highlights over the verses in turn.
int fill(const QString &path)
{
    const QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    StudyContents contents;
    QList<std::pair<int, int>> verses;
    for (int chapter = 1; chapter <= StudyStore::kMaxChapter; ++chapter)
        for (int verse = 1; verse <= StudyStore::verseCount(chapter); ++verse) {
            // Taken before the append, so it is the verse's own position, from 0. It seeds the
            // text, sets its length (40 to 119 words) and puts each note one minute after the one
            // before.
            const int made = int(verses.size());
            verses << std::pair(chapter, verse);
            contents.notes << Note{chapter,
                                   verse,
                                   verse,
                                   sentence(made, 40 + made % 80),
                                   start.addSecs(qint64(made) * 60),
                                   start.addSecs(qint64(made) * 60)};
        }
    for (int i = 0; i < kHighlights; ++i) {
        // The modulo brings highlight 6236 back to the first verse. There it gets section 2 and
        // start 36, where highlight 0 has 0 for both.
        const auto [chapter, verse] = verses.at(i % verses.size());
        Highlight h;
        h.chapterNumber = chapter;
        h.fromVerse = h.toVerse = verse;
        h.section = Highlight::Section(i % 3);
        h.quote = sentence(i, 3 + i % 10);
        // The neighbouring seeds make the context around the quote begin at other words than the
        // quote does, 7 and 14 places further on in the list.
        h.prefix = sentence(i + 1, 8);
        h.suffix = sentence(i + 2, 8);
        h.start = i % 50;
        h.colour = i % Highlight::kColours;
        // One highlight in three carries a note, the others a null string, so a search meets both
        // kinds.
        h.note = i % 3 == 0 ? sentence(i + 3, 10) : QString();
        h.createdAt = h.updatedAt = start.addSecs(qint64(i) * 45);
        contents.highlights << h;
    }
    // The store lives only until the return, so this function no longer holds the file when main
    // starts the next program on it.
    StudyStore store(path);
    return store.merge(contents);
}

template<typename T>
T median(QList<T> values)
{
    // Sorts its own copy, so the caller's order stays. With an even count it takes the upper of
    // the two middle values: the eleventh smallest of 20. An empty list gives -1, which the
    // verdict on the study list has to rule out, as it would otherwise pass as a very short time.
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? T(-1) : values.at(values.size() / 2);
}

// The frame times the render loop printed ("... rendered ... in <n>ms").
QList<int> frameTimes(const QString &log)
{
    // The part naming the render loop is optional, so "rendered in 12ms" and "rendered with
    // 'threaded' renderloop in 12ms" both give 12. The times are whole milliseconds.
    static const QRegularExpression line(QStringLiteral("rendered(?: with '\\w+' renderloop)? in (\\d+)ms"));
    QList<int> times;
    for (auto it = line.globalMatch(log); it.hasNext();)
        times << it.next().captured(1).toInt();
    return times;
}

// One of these is kept for the runs without study data and one for those with it. oneTry appends a
// value for each try, while scroll replaces the frames. Without study data listOpen and searched
// stay empty.
struct Figures
{
    QList<qint64> chapterOpen;
    QList<qint64> listOpen;
    QList<qint64> searched;
    QList<int> frames;
};

// Returns the message so that a caller can pass it straight on as its own result. In oneTry and
// scroll a value therefore means failure and nullopt success, which is why main stops when the
// result tests true.
QString fail(QTextStream &out, const QString &what, ProgramSession &program)
{
    out << what << Qt::endl << program.log() << Qt::endl;
    return what;
}

// One program: chapter 2 from the drawer; then, with study data, the study list and its search.
std::optional<QString> oneTry(QTextStream &out, const Journey &journey, qint64 chapter2, bool withStudy,
                              Figures &figures)
{
    ProgramSession program(journey.options());
    QString why;
    if (!program.start(&why) || !program.waitForItem(QStringLiteral("rangeDetails"), 30000))
        return fail(out, QStringLiteral("the program did not start: ") + why, program);
    // Tracking is set before the click, or the card could be drawn unobserved. The range id
    // narrows it to the first card of chapter 2, so a card of the chapter already on screen does
    // not count.
    if (!program.track(QStringLiteral("rangeDetails"), {{QStringLiteral("rangeId"), chapter2}}))
        return fail(out, QStringLiteral("the program does not track frames"), program);
    // This time and the one of the first frame are subtracted below, so both have to be read from
    // the same clock.
    const std::optional<qint64> opened = program_bench::clickNow(program, QStringLiteral("chapterRow2"));
    std::optional<qint64> drawn;
    if (!opened || !ProgramSession::waitUntil([&] { return (drawn = program.tracked().first).has_value(); }))
        return fail(out, QStringLiteral("chapter 2 did not show its first card"), program);
    figures.chapterOpen << *drawn - *opened;
    // The steps below wait for a row in the study list, which has none before fill has run.
    if (!withStudy) {
        (void)program.close();
        return std::nullopt;
    }

    // Opening the menu is left out of the figure: the time starts at the click on its entry.
    if (!program.click(QStringLiteral("moreMenuButton")) || !program.waitForItem(QStringLiteral("moreMenuEntry11")))
        return fail(out, QStringLiteral("the more menu did not open"), program);
    program.track(QStringLiteral("studyRow"));
    const std::optional<qint64> asked = program_bench::clickNow(program, QStringLiteral("moreMenuEntry11"));
    std::optional<qint64> shown;
    if (!asked || !ProgramSession::waitUntil([&] { return (shown = program.tracked().first).has_value(); }))
        return fail(out, QStringLiteral("the study list showed no row"), program);
    figures.listOpen << *shown - *asked;
    // A list with fewer rows would open faster and make the figure worthless, so the try fails
    // unless all 16,236 are there.
    const int rows = program.property(QStringLiteral("studyList"), QStringLiteral("count")).toInt();
    if (rows != 6236 + kHighlights)
        return fail(out, QStringLiteral("the study list holds %1 rows").arg(rows), program);

    // Without the focus the typed letter would not reach the search field, and the wait for the
    // outcome would run out.
    if (!program.click(QStringLiteral("studySearch")) || !ProgramSession::waitUntil([&] {
            return program.property(QStringLiteral("studySearch"), QStringLiteral("activeFocus")).toBool();
        }))
        return fail(out, QStringLiteral("the study list's search took no focus"), program);
    program.track(QStringLiteral("studyEmpty"));
    // Read before the key is sent, so the figure includes the key's delivery to the program as
    // well as the search and the drawing.
    const std::optional<qint64> typed = program.programClock();
    program.type(kSearchLetter);
    std::optional<qint64> answered;
    if (!typed || !ProgramSession::waitUntil([&] { return (answered = program.tracked().first).has_value(); }))
        return fail(out, QStringLiteral("the search showed no outcome"), program);
    figures.searched << *answered - *typed;
    (void)program.close();
    return std::nullopt;
}

// A program with the render loop's timing on: chapter 2 opened and scrolled with the wheel.
std::optional<QString> scroll(QTextStream &out, const Journey &journey, Figures &figures)
{
    ProgramSession::Options options = journey.options();
    // The timing lines are switched on for this program alone. The tries in oneTry run without
    // this logging, so it does not weigh on their figures.
    options.environment << QStringLiteral("QT_LOGGING_RULES=qt.scenegraph.time.renderloop.debug=true");
    ProgramSession program(options);
    QString why;
    if (!program.start(&why) || !program.waitForItem(QStringLiteral("rangeDetails"), 30000))
        return fail(out, QStringLiteral("the program did not start: ") + why, program);
    if (!program.click(QStringLiteral("chapterRow2")) || !ProgramSession::waitUntil([&] {
            return program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt() == 2;
        }))
        return fail(out, QStringLiteral("chapter 2 could not be opened"), program);
    (void)program.settledItem(QStringLiteral("rangeDetails"));
    (void)ProgramSession::waitUntil([] { return false; }, 1500);
    // Everything logged up to here belongs to the start and the opening of the chapter. The mark
    // counts bytes of the raw log, so the log must be cut at it before it is decoded.
    const qsizetype mark = program.log().size();
    // The wait after each notch uses a condition that is never true, so it lasts its full time:
    // 100 notches take at least 4 seconds. The longer wait after the loop lets the last frames
    // reach the log.
    for (int n = 0; n < kNotches; ++n) {
        if (!program.wheel(QStringLiteral("chapterList"), 1))
            return fail(out, QStringLiteral("the chapter's list could not be scrolled"), program);
        (void)ProgramSession::waitUntil([] { return false; }, kNotchIntervalMs);
    }
    (void)ProgramSession::waitUntil([] { return false; }, 1000);
    figures.frames = frameTimes(QString::fromUtf8(program.log().mid(mark)));
    (void)program.close();
    // Besides refusing a scroll that hardly drew, this keeps the list from being empty, which main
    // relies on when it dereferences the longest frame.
    if (figures.frames.size() < kNotches / 4)
        return fail(out, QStringLiteral("only %1 frames reported").arg(figures.frames.size()), program);
    return std::nullopt;
}

double slowShare(const QList<int> &frames)
{
    // The times are whole milliseconds, so 16 still counts as in time and 17 is the first slow
    // one. With 3 slow frames of 200 the share is 1.5.
    const auto slow = std::count_if(frames.begin(), frames.end(), [](int ms) { return ms > kSlowFrameMs; });
    return frames.isEmpty() ? -1 : 100.0 * double(slow) / double(frames.size());
}

const char *verdict(bool met) { return met ? "met" : "missed"; }
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An argument that is no number converts to 0 and is raised to 1, so at least one try is made
    // and the medians have a value.
    const int tries = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    QTextStream out(stdout);
    const QString renderer = qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")
        ? QStringLiteral("default renderer")
        : qEnvironmentVariable("QT_QUICK_BACKEND") + QStringLiteral(" renderer");

    Journey journey;
    QString storePath;
    {
        // This first start only makes the program create its study file, whose path fill needs.
        // The block ends the session before anything is measured.
        ProgramSession program(journey.options());
        QString why;
        if (!program.start(&why) || !program.waitForItem(QStringLiteral("rangeDetails"), 30000)) {
            fail(out, QStringLiteral("the program did not start: ") + why, program);
            return 1;
        }
        (void)program.close();
        QDirIterator it(journey.home.home() + QStringLiteral("/data"), {QString::fromLatin1(StudyStore::kFileName)},
                        QDir::Files, QDirIterator::Subdirectories);
        if (!it.hasNext()) {
            out << "the program made no study file" << Qt::endl;
            return 1;
        }
        storePath = it.next();
    }
    const qint64 chapter2 = program_bench::firstRange(journey.mainDb(), 2);

    Figures without, with;
    for (int attempt = 0; attempt < tries; ++attempt)
        if (oneTry(out, journey, chapter2, false, without))
            return 1;
    // Every run without study data must be finished before fill, because both series share one
    // home and nothing here empties the file again.
    if (scroll(out, journey, without))
        return 1;

    QElapsedTimer filling;
    filling.start();
    const int added = fill(storePath);
    out << "study file filled: " << added << " entries in " << filling.elapsed() << " ms" << Qt::endl;
    for (int attempt = 0; attempt < tries; ++attempt)
        if (oneTry(out, journey, chapter2, true, with))
            return 1;
    if (scroll(out, journey, with))
        return 1;

    // The same search on the list as the view holds it.
    const StudyList list(StudyStore(storePath).studyList({}));
    QList<double> searchTimes;
    qsizetype found = -1;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Only the selection in memory is timed, with no window or key involved. The count should
        // come out as 0 and is printed so that the reader can check it.
        found = list.select({.search = kSearchLetter}).size();
        searchTimes << double(timer.nsecsElapsed()) / 1e6;
    }

    const qint64 openWithout = median(without.chapterOpen);
    const qint64 openWith = median(with.chapterOpen);
    out << "study data: " << 6236 << " notes (one at every verse, the most the store holds) and " << kHighlights
        << " highlights; " << list.entries().size() << " rows in the study list (" << renderer << ")" << Qt::endl;
    // The allowance is 10 % but at least 1 ms: 200 ms without allows 220 ms with. For 5 ms the
    // tenth is cut to 0 and raised to 1, so 6 ms still passes.
    out << "chapter 2 from the drawer to its first card: median " << openWithout << " ms without study data, "
        << openWith << " ms with it, over " << tries << " tries; goal as fast as without (within " << kSameWithinPercent
        << " %): "
        << verdict(openWith <= openWithout + std::max<qint64>(1, qint64(openWithout * kSameWithinPercent / 100)))
        << Qt::endl;
    const double shareWithout = slowShare(without.frames);
    const double shareWith = slowShare(with.frames);
    const int longestWithout = *std::max_element(without.frames.begin(), without.frames.end());
    const int longestWith = *std::max_element(with.frames.begin(), with.frames.end());
    // The allowance here is one percentage point, not a tenth of the share: 2.0 % without allows
    // 3.0 % with. The median frame may also be 1 ms longer. The longest frames are printed but do
    // not enter the verdict.
    out << "chapter 2 scrolled, " << kNotches << " wheel notches: frames over 16 ms "
        << QString::number(shareWithout, 'f', 1) << " % of " << without.frames.size() << " without, "
        << QString::number(shareWith, 'f', 1) << " % of " << with.frames.size() << " with; longest frame "
        << longestWithout << " ms without, " << longestWith << " ms with; median frame " << median(without.frames)
        << " ms without, " << median(with.frames) << " ms with; goal as fast as without: "
        << verdict(shareWith <= shareWithout + kSameWithinPercent / 10
                   && median(with.frames) <= median(without.frames) + 1)
        << Qt::endl;
    const qint64 listOpen = median(with.listOpen);
    out << "study list of " << list.entries().size() << " rows opened from the more menu to its first row: median "
        << listOpen << " ms over " << with.listOpen.size() << " tries; goal at most " << kListTargetMs
        << " ms: " << verdict(listOpen >= 0 && listOpen <= kListTargetMs) << Qt::endl;
    const double search = median(searchTimes);
    out << "study list searched for a letter no row holds (" << found << " rows found), on the list as the view "
        << "holds it: median " << QString::number(search, 'f', 2) << " ms; goal at most " << kSearchTargetMs
        << " ms: " << verdict(search <= kSearchTargetMs) << Qt::endl;
    // This figure carries no verdict; the search goal is judged on the in-process time above.
    out << "the same letter typed in the running program to the first frame showing the outcome: median "
        << median(with.searched) << " ms over " << with.searched.size()
        << " tries (a frame and the key's way through the X server included)" << Qt::endl;
    // A missed goal shows only in the printed text. The exit code is 1 only when a run could not
    // be completed.
    return 0;
}
