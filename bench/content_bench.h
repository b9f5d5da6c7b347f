#pragma once

#include "core/container/container.h"
#include "core/services/database_service.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

// What the benchmarks over the shipped content share: a copy of the shipped file opened through the
// real DatabaseService, tasks awaited to their end, and how each figure is repeated.
namespace content_bench {

template<class T>
T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
inline void run(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }

// The shipped database (or MIRVALE_CONTENT_DATABASE), copied: opening the file sets its schema
// version.
struct ShippedContent
{
    QTemporaryDir dir;
    std::unique_ptr<mirvale::Container> container;
    QString source;

    // False, with the reason printed, when the file cannot be copied.
    bool open()
    {
        source = qEnvironmentVariable("MIRVALE_CONTENT_DATABASE", QStringLiteral(MIRVALE_CONTENT_DATABASE));
        if (!QFile::copy(source, dir.filePath(QStringLiteral("main.db")))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(source));
            return false;
        }
        const QString folder = dir.path();
        container = std::make_unique<mirvale::Container>(std::vector<mirvale::Override>{
            mirvale::override(mirvale::databaseServiceProvider, [folder](mirvale::Container &c) {
                return std::make_shared<mirvale::DatabaseService>(c, folder);
            })});
        return true;
    }
};

// One figure per repetition, aggregated to mean, median and deviation. The reads run on the
// database's worker thread, so the time that counts is the wall-clock one.
inline void repeated(benchmark::internal::Benchmark *b)
{
    b->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

} // namespace content_bench
