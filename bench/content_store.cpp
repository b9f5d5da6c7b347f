// Reads of the content store on the shipped database, through the real DatabaseService and its
// worker thread. Targets on a 2-core machine: non-search reads under 2 ms median; through the search
// index, a count and a first page each at most 1 ms median and a last page at most 2 ms, for every
// query. The older LIKE forms of the search run beside it for comparison.
#include "content_bench.h"
#include "core/services/database_service.h"
#include "core/services/database_tables.h"
#include "core/services/search_index.h"
#include "core/services/sqlite_connection.h"
#include "core/utils/helpers.h"
#include "features/enterpretations/data/repositories/chapter_repository_imp.h"
#include "features/enterpretations/data/repositories/range_repository_imp.h"
#include "features/enterpretations/data/repositories/verse_repository_imp.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <memory>

using namespace mirvale;

namespace {

using content_bench::run;

// The repositories belong to the container inside `content`, so these pointers are good only while
// this struct lives. main fills them after open() has succeeded, and the benchmarks use them
// without a null check.
struct Store
{
    content_bench::ShippedContent content;
    RangeRepository *ranges = nullptr;
    VerseRepository *verses = nullptr;
    ChapterRepository *chapters = nullptr;
};

// Benchmark functions receive only their State, so they reach the opened content through this
// pointer. It points at a local of main and has to be set before RunSpecifiedBenchmarks.
Store *store = nullptr;

// printComparison prints the medians as milliseconds, so the unit set here has to stay in step
// with its heading.
void configure(benchmark::internal::Benchmark *b) { content_bench::repeated(b->Unit(benchmark::kMillisecond)); }

// The arguments are the chapter and the offset, with a page of one range: {2, 39} reads the
// fortieth range of chapter 2, and so shows what skipping 39 rows adds to {2, 0}.
void RangeGetPage(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(run(store->ranges->get(state.range(0), 1, state.range(1))));
}
BENCHMARK(RangeGetPage)->Args({2, 0})->Args({2, 39})->Args({114, 0})->Apply(configure);

// Each pass waits for its task to end, so the figure holds the trip to the worker thread and back
// as well as the query.
void RangeGetSingle(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(run(store->ranges->getSingle(state.range(0))));
}
BENCHMARK(RangeGetSingle)->Arg(1)->Arg(300)->Apply(configure);

void RangeGetChapterRanges(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(run(store->ranges->getChapterRanges(state.range(0))));
}
BENCHMARK(RangeGetChapterRanges)->Arg(2)->Arg(114)->Apply(configure);

void RangeGetVerseRangeId(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(run(store->ranges->getVerseRangeId(state.range(0), state.range(1))));
}
BENCHMARK(RangeGetVerseRangeId)->Args({2, 255})->Args({78, 1})->Apply(configure);

void VerseGet(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(run(store->verses->get(state.range(0))));
}
BENCHMARK(VerseGet)->Arg(1)->Arg(35)->Apply(configure);

void ChapterGetSingle(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(run(store->chapters->getSingle(2)));
}
BENCHMARK(ChapterGetSingle)->Apply(configure);

void ChapterGetIntroduction(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(run(store->chapters->getIntroduction(2)));
}
BENCHMARK(ChapterGetIntroduction)->Apply(configure);

// The search queries, varied as readers type them. Argument: the index in this table.
const QString kQueries[] = {
    QStringLiteral("الرَّحِيمِ"),     // 0 Arabic with vowel marks
    QStringLiteral("الرحيم"),     // 1 Arabic without marks
    QStringLiteral("الاخرة"),     // 2 Arabic, alef typed without its hamza
    QStringLiteral("安拉"),       // 3 Chinese, simplified
    QStringLiteral("經典"),       // 4 Chinese, traditional
    QStringLiteral("的"),         // 5 one character
    QStringLiteral("量子计算机"), // 6 no match
    QStringLiteral("Allah"),      // 7 Latin
    QString(),                    // 8 empty
};
// Taken from the table, so a query added there reaches every search benchmark. It needs a name at
// the same position in kQueryNames too, because printComparison walks that array up to this count.
constexpr int kQueryCount = int(std::size(kQueries));

const char *kQueryNames[] = {"Arabic, marks", "Arabic, bare",   "Arabic, alef variant",
                             "Chinese",       "Chinese, trad.", "one character",
                             "no match",      "Latin",          "empty"};

void SearchCount(benchmark::State &state)
{
    const QString query = kQueries[state.range(0)];
    qint64 count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = run(store->ranges->searchResultCount(query)));
    state.counters["ranges"] = double(count);
}

// A page is one range, so the last one starts at count - 1: 40 matches give offset 39. With no
// match the offset stays 0, and first and last page time the same call. The count is taken before
// the loop and is not in the figure.
void SearchPage(benchmark::State &state, bool last)
{
    const QString query = kQueries[state.range(0)];
    const qint64 count = run(store->ranges->searchResultCount(query));
    const qint64 offset = last && count > 0 ? count - 1 : 0;
    qsizetype found = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(found = run(store->ranges->search(1, offset, query)).size());
    state.counters["offset"] = double(offset);
    state.counters["rows"] = double(found);
}
// The function's name becomes the benchmark's name, and printComparison builds the names it looks
// up from "Search", "SearchPlain" or "SearchPrevious" and the kind of read. A renamed function
// loses its figure in that table.
void SearchFirstPage(benchmark::State &state) { SearchPage(state, false); }
void SearchLastPage(benchmark::State &state) { SearchPage(state, true); }

// DenseRange includes both ends, hence the - 1: nine queries give the arguments 0 to 8.
BENCHMARK(SearchCount)->DenseRange(0, kQueryCount - 1)->Apply(configure);
BENCHMARK(SearchFirstPage)->DenseRange(0, kQueryCount - 1)->Apply(configure);
BENCHMARK(SearchLastPage)->DenseRange(0, kQueryCount - 1)->Apply(configure);

// For comparison, two older forms of the search, both LIKE patterns over the content file with the
// vowels removed from the query. The plain form joins every verse and tests all four columns on
// each joined row; the previous form tests the commentary once per range.
using namespace tables;

// The join yields a range once per verse, so a range of five verses whose commentary matches would
// count five times without DISTINCT, and fill five rows of a page without GROUP BY. The
// placeholders are the iso code, four patterns and, for a page only, limit and offset.
QString fullJoinSql(bool count)
{
    const QString select = count
        ? QStringLiteral("COUNT(DISTINCT %1) AS \"c0\"").arg(Ranges.qualified("id"))
        : QStringList{Verses.labelledColumns(), Ranges.labelledColumns(), Chapters.labelledColumns(),
                      Languages.labelledColumns(), RangeTranslations.labelledColumns()}
              .join(QStringLiteral(", "));
    const QString tail =
        count ? QString() : QStringLiteral(" GROUP BY %1 ORDER BY %1 LIMIT ? OFFSET ?").arg(Ranges.qualified("id"));
    // Each arg() call fills the lowest markers still left: %1 to %9, then %10 to %18, then %19 and
    // %20. A marker added in the middle shifts every value after it.
    return QStringLiteral("SELECT %1 FROM %2 INNER JOIN %3 ON %4 = %5 INNER JOIN %6 ON %7 = %8 INNER JOIN %9 ON "
                          "%10 = %11 INNER JOIN %12 ON %13 = %14 WHERE %15 = ? AND (%16 LIKE ? OR %17 LIKE ? OR "
                          "%18 LIKE ? OR %19 LIKE ?)%20")
        .arg(select, Verses.quotedName(), Ranges.quotedName(), Ranges.qualified("id"), Verses.qualified("range_id"),
             Chapters.quotedName(), Chapters.qualified("id"), Ranges.qualified("sura_id"), Languages.quotedName())
        .arg(Languages.qualified("id"), RangeTranslations.qualified("language_id"), RangeTranslations.quotedName(),
             RangeTranslations.qualified("range_id"), Ranges.qualified("id"), Languages.qualified("iso_code"),
             Verses.qualified("clean_text"), RangeTranslations.qualified("ayas_explaination"),
             RangeTranslations.qualified("total_ayas_meaning"))
        .arg(RangeTranslations.qualified("ayas_translation"), tail);
}

// Verses are looked up in subqueries instead of joined, so they no longer multiply the rows on
// which the long commentary columns are tested. The verse pattern is bound last here and first
// among the patterns in fullJoinSql; one value list fits both because the four patterns are equal.
QString previousSql(bool count)
{
    const QString select = count ? QStringLiteral("COUNT(DISTINCT %1) AS \"c0\"").arg(Ranges.qualified("id"))
                                 : QStringList{Ranges.labelledColumns(), Chapters.labelledColumns(),
                                               Languages.labelledColumns(), RangeTranslations.labelledColumns()}
                                       .join(QStringLiteral(", "));
    const QString tail =
        count ? QString() : QStringLiteral(" GROUP BY %1 ORDER BY %1 LIMIT ? OFFSET ?").arg(Ranges.qualified("id"));
    // This text has to end inside its WHERE clause: the condition below uses it whole in one
    // EXISTS and appends a further AND to it in the other.
    const QString anyVerse = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = %3")
                                 .arg(Verses.quotedName(), Verses.qualified("range_id"), Ranges.qualified("id"));
    // The commentary branch still asks for a verse, so a range without verses is left out, just as
    // the inner join leaves it out of the plain form.
    const QString condition =
        QStringLiteral("%1 = ? AND (((%2 LIKE ? OR %3 LIKE ? OR %4 LIKE ?) AND EXISTS (%5)) "
                       "OR EXISTS (%5 AND %6 LIKE ?))")
            .arg(Languages.qualified("iso_code"), RangeTranslations.qualified("ayas_explaination"),
                 RangeTranslations.qualified("total_ayas_meaning"), RangeTranslations.qualified("ayas_translation"),
                 anyVerse, Verses.qualified("clean_text"));
    return QStringLiteral("SELECT %1 FROM %2 INNER JOIN %3 ON %4 = %5 INNER JOIN %6 ON %7 = %8 "
                          "INNER JOIN %9 ON %10 = %11 WHERE %12%13")
        .arg(select, Ranges.quotedName(), Chapters.quotedName(), Chapters.qualified("id"), Ranges.qualified("sura_id"),
             Languages.quotedName(), Languages.qualified("id"), RangeTranslations.qualified("language_id"),
             RangeTranslations.quotedName())
        .arg(RangeTranslations.qualified("range_id"), Ranges.qualified("id"), condition, tail);
}

// The order is that of the placeholders in both forms: the iso code, then one pattern for each of
// the four columns. An empty query becomes %%, which matches any text that is not NULL.
QVariantList likeValues(const QString &query)
{
    const QString pattern = QLatin1Char('%') + Helpers::removeTashkeel(query) + QLatin1Char('%');
    return {QStringLiteral("zh"), pattern, pattern, pattern, pattern};
}

enum class Older { Plain, Previous };
enum class What { Count, FirstPage, LastPage };

// The SQL goes straight to DatabaseService, so these figures leave out whatever the repository
// does with the rows. The count runs once, untimed, for every kind of read: Count reports it and
// LastPage derives its offset from it.
void OlderSearch(benchmark::State &state, Older form, What what)
{
    DatabaseService &db = store->content.container->read(databaseServiceProvider);
    const QString query = kQueries[state.range(0)];
    const auto sql = [form](bool count) { return form == Older::Plain ? fullJoinSql(count) : previousSql(count); };
    const QVariantList values = likeValues(query);
    const QString countSql = sql(true);
    // A COUNT without GROUP BY gives one row even when nothing matches, so first() has a row to
    // take; c0 is the alias both builders use.
    const qint64 count = run(db.query(countSql, values)).first().value(QStringLiteral("c0")).toLongLong();
    if (what == What::Count) {
        for (auto _ : state)
            benchmark::DoNotOptimize(run(db.query(countSql, values)));
        state.counters["ranges"] = double(count);
        return;
    }
    QVariantList paged = values;
    // Limit and offset follow the five values, as LIMIT ? OFFSET ? ends the statement. With 40
    // matches the last page binds 1 and 39.
    paged << 1 << (what == What::LastPage && count > 0 ? count - 1 : 0);
    const QString pageSql = sql(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(run(db.query(pageSql, paged)));
}
void SearchPlainCount(benchmark::State &state) { OlderSearch(state, Older::Plain, What::Count); }
void SearchPlainFirstPage(benchmark::State &state) { OlderSearch(state, Older::Plain, What::FirstPage); }
void SearchPlainLastPage(benchmark::State &state) { OlderSearch(state, Older::Plain, What::LastPage); }
void SearchPreviousCount(benchmark::State &state) { OlderSearch(state, Older::Previous, What::Count); }
void SearchPreviousFirstPage(benchmark::State &state) { OlderSearch(state, Older::Previous, What::FirstPage); }
void SearchPreviousLastPage(benchmark::State &state) { OlderSearch(state, Older::Previous, What::LastPage); }
BENCHMARK(SearchPlainCount)->DenseRange(0, kQueryCount - 1)->Apply(configure);
BENCHMARK(SearchPlainFirstPage)->DenseRange(0, kQueryCount - 1)->Apply(configure);
BENCHMARK(SearchPlainLastPage)->DenseRange(0, kQueryCount - 1)->Apply(configure);
BENCHMARK(SearchPreviousCount)->DenseRange(0, kQueryCount - 1)->Apply(configure);
BENCHMARK(SearchPreviousFirstPage)->DenseRange(0, kQueryCount - 1)->Apply(configure);
BENCHMARK(SearchPreviousLastPage)->DenseRange(0, kQueryCount - 1)->Apply(configure);

// Reading the texts, normalising them and building the index, and writing its file.
void SearchIndexBuild(benchmark::State &state)
{
    // The build reads through a connection of its own and runs on the benchmark's thread, not
    // through DatabaseService.
    SqliteConnection content;
    content.openExisting(store->content.dir.filePath(QStringLiteral("main.db")), SqliteConnection::Access::ReadOnly);
    const QString path = store->content.dir.filePath(QStringLiteral("built-by-benchmark.db"));
    for (auto _ : state)
        SearchIndex::write(content, path, QStringLiteral("benchmark"));
    state.counters["bytes"] = double(QFileInfo(path).size());
}
// The iterations are fixed instead of set by a minimum time: three builds in each of three
// repetitions, nine in all.
BENCHMARK(SearchIndexBuild)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// Prints what it is given and keeps each median, for the comparison after the run.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> medians; // "SearchCount/3" → ms

    // Only the median is kept of the aggregates that arrive for each benchmark. The key uses the
    // function name and arguments because the full printed name also carries settings such as the
    // repetitions. The adjusted time is in the benchmark's own unit.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// A row is skipped when the current search has no median, as when a command-line filter excluded
// it; a missing older form prints 0.0x. With 0.5 ms now and 20 ms for the plain form, the plain
// column reads 40.0x.
void printComparison(const MedianReporter &reporter)
{
    const auto median = [&](const std::string &name) {
        const auto found = reporter.medians.find(name);
        return found == reporter.medians.end() ? -1.0 : found->second;
    };
    std::printf("\nSearch medians in ms: now, and the older forms (plain, previous) as multiples of now\n");
    std::printf("%-22s %-11s %8s %9s %9s\n", "query", "", "now", "plain", "previous");
    for (int q = 0; q < kQueryCount; ++q) {
        for (const char *what : {"Count", "FirstPage", "LastPage"}) {
            const std::string arg = "/" + std::to_string(q);
            const double now = median(std::string("Search") + what + arg);
            const double plain = median(std::string("SearchPlain") + what + arg);
            const double previous = median(std::string("SearchPrevious") + what + arg);
            if (now < 0)
                continue;
            std::printf("%-22s %-11s %8.3f %8.1fx %8.1fx\n", kQueryNames[q], what, now, plain > 0 ? plain / now : 0.0,
                        previous > 0 ? previous / now : 0.0);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Waiting for a task runs a Qt event loop, which needs the application object, so this comes
    // before any task is run.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Store s;
    if (!s.content.open())
        return 1;
    s.ranges = &s.content.container->read(rangeRepositoryProvider);
    s.verses = &s.content.container->read(verseRepositoryProvider);
    s.chapters = &s.content.container->read(chapterRepositoryProvider);
    store = &s;

    // The index the searches use, built before the figures are taken.
    DatabaseService &db = s.content.container->read(databaseServiceProvider);
    QElapsedTimer timer;
    timer.start();
    run(db.prepareSearchIndex());
    std::printf("search index: built in %lld ms, file %lld bytes (%s)\n", qint64(timer.elapsed()),
                qint64(QFileInfo(db.searchIndexPath()).size()), qPrintable(db.searchIndexPath()));

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printComparison(reporter);
    benchmark::Shutdown();
    // `s` is destroyed when main returns, so the pointer to it is cleared first.
    store = nullptr;
    return 0;
}
