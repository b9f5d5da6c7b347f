// The reader's study file at scale: a note at every verse (6236, the most the store holds: one per
// chapter and first verse) and 13,764 highlights, 20,000 rows in the study list. Times the list as
// it opens (read into memory, as the view holds it) and its ordering, filters and searches on it, each
// beside its target: the list at most 100 ms, a search at most 10 ms. The same filters and searches
// as SQL over the file run beside them for comparison.
#include "features/study/data/study_list.h"
#include "features/study/data/study_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace mirvale;

namespace {

constexpr int kHighlights = 20000 - 6236;
StudyStore *store = nullptr;
const StudyList *held = nullptr;

// Words of the commentary's kind; a few rare ones to search for.
const QStringList kWords = [] {
    QStringList words;
    for (const char *w : {"真主", "使者", "信士", "经文", "启示", "敬畏", "天园", "火狱", "祈祷", "斋戒",
                          "天课", "朝觐", "先知", "众人", "清算", "复活", "慈悲", "饶恕", "正道", "迷误",
                          "感谢", "忍耐", "善功", "罪恶", "今世", "后世", "天使", "恶魔", "光明", "黑暗"})
        words << QString::fromUtf8(w);
    return words;
}();

QString sentence(QRandomGenerator &random, int words)
{
    QString text;
    for (int i = 0; i < words; ++i)
        text += kWords.at(int(random.bounded(kWords.size()))) + (i % 7 == 6 ? QStringLiteral("。") : QString());
    return text;
}

void fill(StudyStore &s)
{
    QRandomGenerator random(7);
    const QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    StudyContents contents;
    int made = 0;
    for (int chapter = 1; chapter <= StudyStore::kMaxChapter; ++chapter)
        for (int verse = 1; verse <= StudyStore::verseCount(chapter); ++verse, ++made) {
            QString text = sentence(random, 40 + int(random.bounded(80)));
            if (made % 500 == 0)
                text += QString::fromUtf8("石榴");
            contents.notes << Note{chapter, verse, verse, text, start.addSecs(made * 60), start.addSecs(made * 60)};
        }
    for (int i = 0; i < kHighlights; ++i) {
        Highlight h;
        h.chapterNumber = 1 + int(random.bounded(int(StudyStore::kMaxChapter)));
        h.fromVerse = 1 + int(random.bounded(int(StudyStore::verseCount(h.chapterNumber))));
        h.toVerse = h.fromVerse;
        h.section = Highlight::Section(random.bounded(3));
        h.quote = sentence(random, 3 + int(random.bounded(10)));
        if (i % 700 == 0)
            h.quote += QString::fromUtf8("石榴");
        h.prefix = sentence(random, 8);
        h.suffix = sentence(random, 8);
        h.colour = int(random.bounded(Highlight::kColours));
        h.note = i % 3 == 0 ? sentence(random, 10) : QString();
        h.createdAt = h.updatedAt = start.addSecs(i * 45);
        contents.highlights << h;
    }
    s.merge(contents);
}

void configure(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5)->ReportAggregatesOnly(true);
}

void StudyListQuery(benchmark::State &state)
{
    StudyStore::ListQuery query;
    const char *what = "newest first";
    switch (state.range(0)) {
    case 1:
        query.quranOrder = true;
        what = "Quran order";
        break;
    case 2:
        query.chapter = 2;
        what = "chapter 2";
        break;
    case 3:
        query.colour = 1;
        what = "colour 1";
        break;
    default: break;
    }
    qsizetype rows = 0;
    for (auto _ : state)
        rows = store->studyList(query).size();
    state.SetLabel(QStringLiteral("SQL over the file, %1, %2 rows (for comparison)")
                       .arg(QLatin1String(what))
                       .arg(rows)
                       .toStdString());
}
BENCHMARK(StudyListQuery)->DenseRange(0, 3)->Apply(configure);

void StudySearch(benchmark::State &state)
{
    // A word in every other row, a rare one, one in none, and a traditional spelling.
    const char *words[] = {"敬畏", "石榴", "葡萄", "經文"};
    StudyStore::ListQuery query;
    query.search = QString::fromUtf8(words[state.range(0)]);
    qsizetype rows = 0;
    for (auto _ : state)
        rows = store->studyList(query).size();
    state.SetLabel(QStringLiteral("SQL over the file, \"%1\", %2 rows (for comparison)")
                       .arg(query.search)
                       .arg(rows)
                       .toStdString());
}
BENCHMARK(StudySearch)->DenseRange(0, 3)->Apply(configure);

// The list as the view opens it: every row read from the file into memory.
void StudyListRead(benchmark::State &state)
{
    qsizetype rows = 0;
    for (auto _ : state)
        rows = StudyList::read(*store).entries().size();
    state.SetLabel(QStringLiteral("%1 rows; target at most 100 ms").arg(rows).toStdString());
}
BENCHMARK(StudyListRead)->Apply(configure);

// Ordering, filters and searches on the list held in memory.
void StudyListSelect(benchmark::State &state)
{
    const char *words[] = {"", "", "", "敬畏", "石榴", "葡萄", "經文"};
    const char *what[] = {"newest first", "Quran order", "colour 1", "search", "search", "search", "search"};
    StudyStore::ListQuery query;
    query.quranOrder = state.range(0) == 1;
    if (state.range(0) == 2)
        query.colour = 1;
    query.search = QString::fromUtf8(words[state.range(0)]);
    qsizetype rows = 0;
    for (auto _ : state)
        rows = held->select(query).size();
    state.SetLabel(QStringLiteral("%1 \"%2\", %3 rows; target at most 10 ms")
                       .arg(QLatin1String(what[state.range(0)]), query.search)
                       .arg(rows)
                       .toStdString());
}
BENCHMARK(StudyListSelect)->DenseRange(0, 6)->Apply(configure);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    StudyStore s(dir.filePath(QStringLiteral("study.db")));
    QElapsedTimer timer;
    timer.start();
    fill(s);
    std::printf("study file: %lld notes and %lld highlights made in %lld ms\n", qint64(s.notes().size()),
                qint64(s.highlights().size()), qint64(timer.elapsed()));
    store = &s;
    const StudyList list = StudyList::read(s);
    held = &list;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
