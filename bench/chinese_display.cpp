// What showing Chinese in traditional characters costs, on the shipped database. Targets: one card's
// texts converted in at most 0.5 ms; a chapter's first page and a search's first results made into
// cards in traditional within 10 % of simplified (the read from the database included), in the same
// run. The whole content converted once is reported for scale.
#include "content_bench.h"
#include "core/services/database_service.h"
#include "core/utils/chinese_script.h"
#include "features/enterpretations/data/repositories/range_repository_imp.h"
#include "features/enterpretations/presentation/models/range_card.h"
#include "features/enterpretations/presentation/components/reading/range_list_model.h"
#include "features/enterpretations/presentation/states/chapter_state.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace mirvale;

namespace {

using content_bench::run;

struct Store
{
    content_bench::ShippedContent content;
    RangeRepository *ranges = nullptr;
    QStringList texts; // every commentary text and introduction, as stored
};

Store *store = nullptr;

void configure(benchmark::internal::Benchmark *b) { content_bench::repeated(b); }

// Argument: 0 simplified, 1 Taiwan, 2 Hong Kong.
ChineseDisplay displayOf(const benchmark::State &state) { return ChineseDisplay(state.range(0)); }

void WholeContent(benchmark::State &state)
{
    const ChineseDisplay display = displayOf(state);
    qint64 characters = 0;
    for (auto _ : state) {
        characters = 0;
        for (const QString &text : store->texts)
            characters += ChineseScript::convertHtml(text, display).size();
    }
    state.counters["texts"] = double(store->texts.size());
    state.counters["chars"] = double(characters);
}
BENCHMARK(WholeContent)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// One card made from nothing kept: subject, titles and sections converted. Argument 2: the range id.
void OneCard(benchmark::State &state)
{
    const Range range = run(store->ranges->getSingle(state.range(1)));
    qint64 size = 0;
    for (auto _ : state) {
        ScriptNotifier script(*store->content.container, displayOf(state));
        size = RangeCard::of(range, &script).sections.size();
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(OneCard)->ArgsProduct({{0, 1, 2}, {1, 300, 556}})->Unit(benchmark::kMicrosecond)->Apply(configure);

// A chapter opened: its first page read and made into cards, nothing converted before.
void ChapterSwitch(benchmark::State &state)
{
    for (auto _ : state) {
        ScriptNotifier script(*store->content.container, displayOf(state));
        RangeListModel model;
        model.setScript(&script);
        model.setRanges(run(store->ranges->get(state.range(1), ChapterState::kPageSize, 0)));
        benchmark::DoNotOptimize(model.card(0));
    }
}
BENCHMARK(ChapterSwitch)->ArgsProduct({{0, 1, 2}, {2, 3}})->Unit(benchmark::kMillisecond)->Apply(configure);

// A search sent: its first results read and made into marked cards.
void SearchFirstResults(benchmark::State &state)
{
    const QString query = state.range(1) == 0 ? QStringLiteral("安拉") : QStringLiteral("石榴");
    for (auto _ : state) {
        ScriptNotifier script(*store->content.container, displayOf(state));
        RangeListModel model;
        model.setMatchQuery(query);
        model.setScript(&script);
        model.setRanges(run(store->ranges->search(1, 0, query)));
        benchmark::DoNotOptimize(model.card(0));
    }
}
BENCHMARK(SearchFirstResults)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Apply(configure);

QStringList allTexts(const QString &database)
{
    QStringList texts;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    const char *sql =
        "SELECT ayas_subject, ayas_translation, total_ayas_meaning, ayas_explaination FROM language_range";
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < 4; ++column) {
                if (const auto *text = sqlite3_column_text(statement, column))
                    texts.append(QString::fromUtf8(reinterpret_cast<const char *>(text)));
            }
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return texts;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Store s;
    if (!s.content.open())
        return 1;
    s.ranges = &s.content.container->read(rangeRepositoryProvider);
    s.texts = allTexts(s.content.source);
    run(s.content.container->read(databaseServiceProvider).prepareSearchIndex());
    // The dictionaries opened before the figures are taken.
    (void)ChineseScript::convert(QStringLiteral("这"), ChineseDisplay::Taiwan);
    (void)ChineseScript::convert(QStringLiteral("这"), ChineseDisplay::HongKong);
    store = &s;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
