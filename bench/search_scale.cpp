// The search at 1x, 10x and 50x the shipped content (the larger made here from the shipped file, its
// ranges, verses and commentary repeated under new ids; the 200 MB download cap allows 50x), through
// the real DatabaseService and its worker thread:
// - the index's build from a missing file: time (goal 60 ms per shipped size) and the memory it takes
//   while building, the peak resident size above the one before (goal at most 30 MB at any size);
// - the memory the built index holds (resident size above the one before);
// - a count and a first page for each query, medians (goals 1 ms and 0.2 ms).
//
//   search_scale [scale...]      (default 1 10 50)
#include "core/container/container.h"
#include "core/services/database_service.h"
#include "core/services/sqlite_connection.h"
#include "features/enterpretations/data/repositories/range_repository_imp.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace mirvale;

namespace {
constexpr double kBuildGoalMsPerSize = 60;
constexpr double kBuildMemoryGoalMb = 30;
constexpr double kCountGoalMs = 1;
constexpr double kFirstPageGoalMs = 0.2;
constexpr int kBuilds = 3;
constexpr int kTries = 41;

struct Query
{
    const char *name;
    QString text;
};
const Query kQueries[] = {
    {"Arabic with marks", QStringLiteral("الرَّحِيمِ")},      {"Arabic, alef variant", QStringLiteral("الاخرة")},
    {"Arabic, two words", QStringLiteral("الله الرحمن")}, {"Chinese (安拉)", QStringLiteral("安拉")},
    {"Chinese, trad. (經典)", QStringLiteral("經典")},    {"Chinese, 4 chars", QStringLiteral("至仁至慈")},
    {"one character (的)", QStringLiteral("的")},         {"no match", QStringLiteral("量子计算机")},
    {"Latin (Allah)", QStringLiteral("Allah")},
};

template<class T>
T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
void run(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.size() % 2 ? values[values.size() / 2]
                             : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
}

double statusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// The kernel's high-water mark of resident memory starts again from the resident size.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The shipped content repeated `scale` times: every range, verse and commentary row again under ids
// past the shipped ones, in the same chapters.
bool makeContent(const QString &shipped, const QString &path, int scale)
{
    QFile::remove(path);
    if (!QFile::copy(shipped, path))
        return false;
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (scale == 1)
        return true;
    SqliteConnection db;
    db.openExisting(path, SqliteConnection::Access::ReadWrite);
    const auto maxId = [&](const char *table) {
        return db.query(QStringLiteral("SELECT MAX(id) AS m FROM \"%1\"").arg(QLatin1String(table)))
            .first()
            .value(QStringLiteral("m"))
            .toLongLong();
    };
    const qint64 ranges = maxId("ranges"), verses = maxId("ayas"), rows = maxId("language_range");
    const QString copies =
        QStringLiteral("(WITH RECURSIVE k(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM k WHERE k < %1) SELECT k FROM k)")
            .arg(scale - 1);
    db.execute(QStringLiteral("BEGIN"));
    db.execute(QStringLiteral("INSERT INTO ranges SELECT r.id + c.k * %1, r.sura_id, r.index_from, r.index_to, "
                              "r.created_at, r.updated_at FROM ranges r, %2 c WHERE r.id <= %1")
                   .arg(ranges)
                   .arg(copies));
    db.execute(QStringLiteral("INSERT INTO ayas SELECT a.id + c.k * %1, a.\"index\", a.text, a.clean_text, a.sura_id, "
                              "a.range_id + c.k * %2, a.created_at, a.updated_at FROM ayas a, %3 c WHERE a.id <= %1")
                   .arg(verses)
                   .arg(ranges)
                   .arg(copies));
    db.execute(
        QStringLiteral("INSERT INTO language_range SELECT l.id + c.k * %1, l.language_id, l.range_id + c.k * %2, "
                       "l.ayas_subject, l.ayas_translation, l.total_ayas_meaning, l.ayas_explaination, "
                       "l.created_at, l.updated_at FROM language_range l, %3 c WHERE l.id <= %1")
            .arg(rows)
            .arg(ranges)
            .arg(copies));
    db.execute(QStringLiteral("COMMIT"));
    return true;
}

std::unique_ptr<Container> openContent(const QString &folder)
{
    return std::make_unique<Container>(std::vector<Override>{override(
        databaseServiceProvider, [folder](Container &c) { return std::make_shared<DatabaseService>(c, folder); })});
}
} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    // The index goes to the cache folder (or beside main.db): both inside this folder.
    qputenv("XDG_CACHE_HOME", dir.filePath(QStringLiteral("cache")).toUtf8());
    QCoreApplication app(argc, argv);
    QList<int> scales;
    for (int i = 1; i < argc; ++i)
        scales << std::max(1, QString::fromLocal8Bit(argv[i]).toInt());
    if (scales.isEmpty())
        scales = {1, 10, 50};
    if (scales.size() > 1) {
        // Each size in a process of its own: memory freed after one build would hide the next one's.
        bool met = true;
        for (int scale : scales) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(), {QString::number(scale)});
            if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() > 1) {
                std::printf("the run at %dx failed\n", scale);
                return 1;
            }
            met = met && child.exitCode() == 0;
        }
        std::printf("\n%s\n", met ? "every goal met" : "some goals MISSED (see above)");
        return 0;
    }
    const QString shipped = qEnvironmentVariable("MIRVALE_CONTENT_DATABASE", QStringLiteral(MIRVALE_CONTENT_DATABASE));
    bool allMet = true;
    const auto verdict = [&](bool met) {
        allMet = allMet && met;
        return met ? "met" : "MISSED";
    };
    for (int scale : scales) {
        const QString folder = dir.filePath(QStringLiteral("x%1").arg(scale));
        QDir().mkpath(folder);
        if (!makeContent(shipped, QDir(folder).filePath(QStringLiteral("main.db")), scale)) {
            std::printf("cannot make the content at %dx from %s\n", scale, qPrintable(shipped));
            return 1;
        }
        const double contentMb = double(QFileInfo(QDir(folder).filePath(QStringLiteral("main.db"))).size()) / 1048576;

        // Builds from a missing file, each in a service of its own.
        QList<double> buildMs;
        double buildExtraMb = 0, heldMb = 0, fileMb = 0;
        std::unique_ptr<Container> container;
        for (int b = 0; b < kBuilds; ++b) {
            container.reset();
            container = openContent(folder);
            DatabaseService &db = container->read(databaseServiceProvider);
            QFile::remove(db.searchIndexPath());
            run(db.query(QStringLiteral("SELECT 1"))); // the worker and its connection are up
            const double before = statusMb("VmRSS:");
            const bool peakReset = resetPeak();
            QElapsedTimer timer;
            timer.start();
            run(db.prepareSearchIndex());
            buildMs << double(timer.nsecsElapsed()) / 1e6;
            buildExtraMb = std::max(buildExtraMb, peakReset ? statusMb("VmHWM:") - before : -1);
            heldMb = statusMb("VmRSS:") - before;
            fileMb = double(QFileInfo(db.searchIndexPath()).size()) / 1048576;
        }
        RangeRepository &ranges = container->read(rangeRepositoryProvider);
        const double buildGoal = kBuildGoalMsPerSize * scale;
        std::printf("\n%dx the shipped content (main.db %.0f MB)\n", scale, contentMb);
        std::printf("  index build: %.0f ms median of %d — goal %.0f ms: %s\n", median(buildMs), kBuilds, buildGoal,
                    verdict(median(buildMs) <= buildGoal));
        std::printf("  memory while building: +%.1f MB peak resident — goal at most %.0f MB: %s\n", buildExtraMb,
                    kBuildMemoryGoalMb, verdict(buildExtraMb >= 0 && buildExtraMb <= kBuildMemoryGoalMb));
        std::printf("  memory the built index holds: %+.1f MB resident; its file %.1f MB\n", heldMb, fileMb);
        std::printf("  %-22s %8s %9s %11s\n", "query", "ranges", "count ms", "1st page ms");
        double worstCount = 0, worstPage = 0;
        for (const Query &q : kQueries) {
            QList<double> count, page;
            qint64 found = 0;
            for (int t = 0; t < kTries; ++t) {
                QElapsedTimer timer;
                timer.start();
                found = run(ranges.searchResultCount(q.text));
                count << double(timer.nsecsElapsed()) / 1e6;
                timer.restart();
                (void)run(ranges.search(1, 0, q.text));
                page << double(timer.nsecsElapsed()) / 1e6;
            }
            worstCount = std::max(worstCount, median(count));
            worstPage = std::max(worstPage, median(page));
            std::printf("  %-22s %8lld %9.3f %11.3f\n", q.name, qint64(found), median(count), median(page));
        }
        std::printf("  count, worst query: %.3f ms — goal %.1f ms: %s\n", worstCount, kCountGoalMs,
                    verdict(worstCount <= kCountGoalMs));
        std::printf("  first page, worst query: %.3f ms — goal %.1f ms: %s\n", worstPage, kFirstPageGoalMs,
                    verdict(worstPage <= kFirstPageGoalMs));
        container.reset();
        QDir(folder).removeRecursively();
    }
    std::fflush(stdout);
    return allMet ? 0 : 1;
}
