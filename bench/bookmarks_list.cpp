// How long the bookmarks list takes to open in the running program when the store is full: one
// bookmark at every verse, 6236 in all (the most the store can hold, one per chapter and first
// verse). Each try opens it from the more menu; the figure is the time from the click to the first
// frame that shows its first row, and to the last frame that moves the panel (fully open), on the
// program's own clock. The median of the tries is printed beside the goal.
//
//   bookmarks_list [tries]      (default 5)
#include "journey_support.h"
#include "local_backend.h"
#include "program_bench.h"
#include "program_session.h"
#include "support/test_environment.h"

#include "features/study/data/study_store.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTextStream>

#include <algorithm>

using namespace program_bench;

namespace {
constexpr qint64 kFirstRowTargetMs = 200;
constexpr qint64 kSettledMs = 700;

// A bookmarks file as the program exports it, one bookmark at every verse.
QByteArray everyVerse()
{
    QByteArray file = "{\"format\": \"mirvale-bookmarks\", \"version\": 1, \"bookmarks\": [";
    int made = 0;
    for (int chapter = 1; chapter <= mirvale::StudyStore::kMaxChapter; ++chapter)
        for (int verse = 1; verse <= mirvale::StudyStore::verseCount(chapter); ++verse, ++made)
            file += QStringLiteral("%1{\"chapter\": %2, \"fromVerse\": %3, \"toVerse\": %3, \"subject\": "
                                   "\"第%2章第%3节的主题\"}")
                        .arg(made ? "," : "")
                        .arg(chapter)
                        .arg(verse)
                        .toUtf8();
    return file + "]}";
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int tries = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 5;
    QTextStream out(stdout);
    const QString renderer = rendererName();
    const auto fail = [&](const QString &what, ProgramSession &program) { return failed(out, what, program); };

    TestEnvironment home;
    LocalBackend backend;
    QString storePath;
    {
        // The program makes its store where it keeps it; the bookmarks go in as an import would.
        ProgramSession program({backend.apiUrl(), backend.recitationUrl(), {}, false});
        if (!startReading(program, out))
            return 1;
        (void)program.close();
        QDirIterator it(home.home() + QStringLiteral("/data"), {QString::fromLatin1(mirvale::StudyStore::kFileName)},
                        QDir::Files, QDirIterator::Subdirectories);
        if (!it.hasNext())
            return fail(QStringLiteral("the program made no bookmark store"), program);
        storePath = it.next();
        const QString file = home.home() + QStringLiteral("/every-verse.json");
        QFile json(file);
        if (!json.open(QIODevice::WriteOnly) || json.write(everyVerse()) < 0)
            return fail(QStringLiteral("cannot write ") + file, program);
        json.close();
        mirvale::StudyStore store(storePath);
        if (store.importFrom(file) != 6236)
            return fail(QStringLiteral("the store did not take 6236 bookmarks"), program);
    }

    QList<qint64> firstRowTimes, openTimes;
    for (int attempt = 0; attempt < tries; ++attempt) {
        ProgramSession program({backend.apiUrl(), backend.recitationUrl(), {}, false});
        if (!startReading(program, out))
            return 1;
        if (!program.click(QStringLiteral("moreMenuButton")) || !program.waitForItem(QStringLiteral("moreMenuEntry10")))
            return fail(QStringLiteral("the more menu did not open"), program);
        const QJsonObject entry = program.settledItem(QStringLiteral("moreMenuEntry10"));
        // Both from the click: the panel may be fully open by the frame that shows the first row, and
        // a window where nothing moves presents no frame that would tell so afterwards.
        if (!program.track(QStringLiteral("bookmarksPanel")) || !program.track(QStringLiteral("bookmarkRow"), {}, true))
            return fail(QStringLiteral("the program does not track frames"), program);
        const std::optional<qint64> asked = program.programClock();
        program.clickAt(shownMiddle(entry));
        const std::optional<qint64> shown = asked ? firstShown(program) : std::nullopt;
        if (!shown)
            return fail(QStringLiteral("the list showed no row"), program);
        firstRowTimes << *shown - *asked;
        // A panel still moving after the wait is a figure too (a loaded machine's renderer can take
        // that long), not a failure of the measurement: the first row has been seen.
        const std::optional<qint64> settled = atRest(program, kSettledMs, true, QStringLiteral("bookmarksPanel"));
        const qint64 rows = program.property(QStringLiteral("bookmarksList"), QStringLiteral("count")).toInt();
        if (rows != 6236)
            return fail(QStringLiteral("the list holds %1 rows, not 6236").arg(rows), program);
        out << "try " << attempt + 1 << ": first row " << firstRowTimes.last() << " ms, fully open ";
        if (settled) {
            openTimes << std::max(*settled, *shown) - *asked;
            out << openTimes.last() << " ms" << Qt::endl;
        } else {
            out << "not at rest after 20 s" << Qt::endl;
        }
        (void)program.close();
    }
    const qint64 value = median(firstRowTimes);
    out << "bookmarks list of 6236 opened to its first row: median " << value << " ms over " << firstRowTimes.size()
        << " tries (" << renderer << "); target at most " << kFirstRowTargetMs
        << " ms: " << (value >= 0 && value <= kFirstRowTargetMs ? "met" : "missed") << Qt::endl;
    out << "bookmarks list of 6236 fully open (panel at rest): median " << median(openTimes) << " ms" << Qt::endl;
    return 0;
}
