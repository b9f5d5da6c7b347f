// Reads of the content store on the shipped database, through the real DatabaseService and its
// worker thread. Targets on a 2-core machine: non-search reads under 2 ms median, a search page
// and a search count each under 25 ms median.
#include "core/container/container.h"
#include "core/services/database_service.h"
#include "core/services/database_tables.h"
#include "core/utils/helpers.h"
#include "features/enterpretations/data/repositories/chapter_repository_imp.h"
#include "features/enterpretations/data/repositories/range_repository_imp.h"
#include "features/enterpretations/data/repositories/verse_repository_imp.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace mirvale;

namespace {

struct Store
{
    QTemporaryDir dir;
    std::unique_ptr<Container> container;
    RangeRepository *ranges = nullptr;
    VerseRepository *verses = nullptr;
    ChapterRepository *chapters = nullptr;
};

Store *store = nullptr;

template<class T>
T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// One figure per repetition, aggregated to mean, median and deviation. The queries run on the
// database's worker thread, so the time that counts is the wall-clock one.
void configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

void RangeGetPage(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(run(store->ranges->get(state.range(0), 1, state.range(1))));
}
BENCHMARK(RangeGetPage)->Args({2, 0})->Args({2, 39})->Args({114, 0})->Apply(configure);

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

// The search queries: vowelled Arabic, Chinese, Latin and empty.
const QString kQueries[] = {QStringLiteral("الرَّحِيمِ"), QStringLiteral("安拉"), QStringLiteral("Allah"), QString()};

void SearchCount(benchmark::State &state)
{
    const QString query = kQueries[state.range(0)];
    qint64 count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = run(store->ranges->searchResultCount(query)));
    state.counters["ranges"] = double(count);
}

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
void SearchFirstPage(benchmark::State &state) { SearchPage(state, false); }
void SearchLastPage(benchmark::State &state) { SearchPage(state, true); }

// Argument: 0 vowelled Arabic, 1 Chinese, 2 Latin, 3 empty.
BENCHMARK(SearchCount)->DenseRange(0, 3)->Apply(configure);
BENCHMARK(SearchFirstPage)->DenseRange(0, 3)->Apply(configure);
BENCHMARK(SearchLastPage)->DenseRange(0, 3)->Apply(configure);

// For comparison: the plain form of the search, every verse joined and all four columns tested on
// each joined row, which scans a range's commentary once per verse.
QString fullJoinSql(bool count)
{
    using namespace tables;
    const QString select = count
        ? QStringLiteral("COUNT(DISTINCT %1) AS \"c0\"").arg(Ranges.qualified("id"))
        : QStringList{Verses.labelledColumns(), Ranges.labelledColumns(), Chapters.labelledColumns(),
                      Languages.labelledColumns(), RangeTranslations.labelledColumns()}
              .join(QStringLiteral(", "));
    const QString tail =
        count ? QString() : QStringLiteral(" GROUP BY %1 ORDER BY %1 LIMIT ? OFFSET ?").arg(Ranges.qualified("id"));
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

QVariantList fullJoinValues(const QString &query)
{
    const QString pattern = QLatin1Char('%') + Helpers::removeTashkeel(query) + QLatin1Char('%');
    return {QStringLiteral("zh"), pattern, pattern, pattern, pattern};
}

void FullJoinSearchCount(benchmark::State &state)
{
    DatabaseService &db = store->container->read(databaseServiceProvider);
    const QString sql = fullJoinSql(true);
    const QVariantList values = fullJoinValues(kQueries[state.range(0)]);
    qint64 count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = run(db.query(sql, values)).first().value(QStringLiteral("c0")).toLongLong());
    state.counters["ranges"] = double(count);
}
BENCHMARK(FullJoinSearchCount)->DenseRange(0, 3)->Apply(configure);

void FullJoinSearchLastPage(benchmark::State &state)
{
    DatabaseService &db = store->container->read(databaseServiceProvider);
    const qint64 count = run(store->ranges->searchResultCount(kQueries[state.range(0)]));
    QVariantList values = fullJoinValues(kQueries[state.range(0)]);
    values << 1 << (count > 0 ? count - 1 : 0);
    const QString sql = fullJoinSql(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(run(db.query(sql, values)));
}
BENCHMARK(FullJoinSearchLastPage)->DenseRange(0, 3)->Apply(configure);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Store s;
    const QString source = qEnvironmentVariable("MIRVALE_CONTENT_DATABASE", QStringLiteral(MIRVALE_CONTENT_DATABASE));
    // A copy: opening the file sets its schema version.
    if (!QFile::copy(source, s.dir.filePath(QStringLiteral("main.db")))) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
        return 1;
    }
    const QString folder = s.dir.path();
    s.container = std::make_unique<Container>(std::vector<Override>{override(
        databaseServiceProvider, [folder](Container &c) { return std::make_shared<DatabaseService>(c, folder); })});
    s.ranges = &s.container->read(rangeRepositoryProvider);
    s.verses = &s.container->read(verseRepositoryProvider);
    s.chapters = &s.container->read(chapterRepositoryProvider);
    store = &s;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    store = nullptr;
    return 0;
}
