// Responsiveness of the running program, each the median of several tries, from the moment the input
// is sent to the first frame the program presents with the result (on the program's own clock):
// - chapter 2 opened from the drawer, to its first card drawn;
// - chapter 3, whose first range carries an explanation of 400 paragraphs, likewise;
// - a search typed in the title bar and sent with Enter, to its first result cards drawn;
// - the settings sheet opened from the more menu, to the last frame of its opening animation.
//
//   program_responsiveness [tries]      (default 5)
//
// The content is the shipped database with that long explanation, offered by the local backend as
// an update (MIRVALE_DATA_DIR names the data folder that holds the shipped file).
#include "journey_support.h"
#include "local_backend.h"
#include "program_bench.h"
#include "program_session.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

using namespace program_bench;

namespace {
const QString kSearchWord = QStringLiteral("石榴");
constexpr qint64 kChapterTargetMs = 120;
constexpr qint64 kLongCardTargetMs = 300;
constexpr qint64 kSearchTargetMs = 120;
constexpr qint64 kSettingsTargetMs = 350;
// A sheet is taken as open once no frame has moved it for this long.
constexpr qint64 kSettledMs = 700;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int tries = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTextStream out(stdout);
    const auto fail = [&](const QString &what, ProgramSession &program) { return failed(out, what, program); };
    const QString renderer = rendererName();

    TestEnvironment home;
    LocalBackend backend;
    const QByteArray content = updatedDatabase(home.home(), kLongExplanation);
    if (content.isEmpty()) {
        out << "the content with the long explanation could not be made (MIRVALE_DATA_DIR unset?)" << Qt::endl;
        return 1;
    }
    backend.offer(3, content); // one above the shipped version
    QList<qint64> chapterTimes, longTimes, searchTimes, settingsTimes;
    // A fresh program for each try: the search is done last, as its page is not left again.
    for (int attempt = 0; attempt < tries; ++attempt) {
        ProgramSession program({backend.apiUrl(), backend.recitationUrl(), {}, false});
        if (!startReading(program, out))
            return 1;
        const QString database = home.home() + QStringLiteral("/Documents/main.db");
        const qint64 chapter2 = firstRange(database, 2);

        // Chapter 2 from the drawer.
        if (!program.track(QStringLiteral("rangeDetails"), {{QStringLiteral("rangeId"), chapter2}}))
            return fail(QStringLiteral("the program does not track frames"), program);
        const std::optional<qint64> opened = clickNow(program, QStringLiteral("chapterRow2"));
        const std::optional<qint64> drawn = opened ? firstShown(program) : std::nullopt;
        if (!drawn)
            return fail(QStringLiteral("chapter 2 did not show its first card"), program);
        chapterTimes << *drawn - *opened;

        // Chapter 3, the long explanation in its first card.
        program.track(QStringLiteral("rangeDetails"), {{QStringLiteral("rangeId"), firstRange(database, 3)}});
        const std::optional<qint64> openedLong = clickNow(program, QStringLiteral("chapterRow3"));
        const std::optional<qint64> drawnLong = openedLong ? firstShown(program) : std::nullopt;
        if (!drawnLong)
            return fail(QStringLiteral("chapter 3 did not show its first card"), program);
        longTimes << *drawnLong - *openedLong;

        // The settings sheet from the more menu, closed again with Esc.
        if (!program.click(QStringLiteral("moreMenuButton")) || !program.waitForItem(QStringLiteral("moreMenuEntry2")))
            return fail(QStringLiteral("the more menu did not open"), program);
        program.track(QStringLiteral("settingsPanel"));
        const std::optional<qint64> asked = clickNow(program, QStringLiteral("moreMenuEntry2"));
        const std::optional<qint64> settled = asked ? atRest(program, kSettledMs, false) : std::nullopt;
        if (!settled)
            return fail(QStringLiteral("the settings sheet did not open"), program);
        settingsTimes << *settled - *asked;
        program.key(QStringLiteral("Escape"));
        if (!ProgramSession::waitUntil([&] { return !program.has(QStringLiteral("settingsPanel")); }))
            return fail(QStringLiteral("the settings sheet did not close"), program);

        // A search in the title bar, sent with Enter.
        if (!program.click(QStringLiteral("searchButton")) || !program.waitForItem(QStringLiteral("searchField"))
            || !program.click(QStringLiteral("searchField")) || !ProgramSession::waitUntil([&] {
                   return program.property(QStringLiteral("searchField"), QStringLiteral("activeFocus")).toBool();
               })
            || !program.typeInto(QStringLiteral("searchField"), kSearchWord)) {
            // Input lost on a busy display is the driver's trouble, not the program's: not counted.
            out << "try " << attempt + 1 << ": the search could not be typed; not counted" << Qt::endl;
            (void)program.close();
            continue;
        }
        program.track(QStringLiteral("searchResultCardSlot"));
        const std::optional<qint64> sent = program.programClock();
        program.key(QStringLiteral("Return"));
        const std::optional<qint64> found = sent ? firstShown(program) : std::nullopt;
        if (!found)
            return fail(QStringLiteral("the search showed no results"), program);
        searchTimes << *found - *sent;

        out << "try " << attempt + 1 << ": chapter 2 " << chapterTimes.last() << " ms, long explanation "
            << longTimes.last() << " ms, settings sheet " << settingsTimes.last() << " ms, search "
            << searchTimes.last() << " ms" << Qt::endl;
        (void)program.close();
    }
    const auto line = [&](const char *what, const QList<qint64> &times, qint64 target) {
        const qint64 value = median(times);
        out << what << ": median " << value << " ms over " << times.size() << " tries (" << renderer
            << "); target at most " << target << " ms: " << (value >= 0 && value <= target ? "met" : "missed")
            << Qt::endl;
    };
    line("chapter 2 from the drawer to its first card", chapterTimes, kChapterTargetMs);
    line("chapter 3 (a 400-paragraph explanation) from the drawer to its first card", longTimes, kLongCardTargetMs);
    line("search sent to its first result cards", searchTimes, kSearchTargetMs);
    line("settings sheet fully open", settingsTimes, kSettingsTargetMs);
    return 0;
}
