/*
 * Answers SQL queries and text searches on a worker thread that owns the SQLite connection, and
 * hands the results back as coroutine tasks. onWorker() queues a job to the Worker, and the job's
 * result or exception travels through a promise to the awaiting caller. Searches read every text
 * at first, while a second, low-priority thread makes the index and posts it back to the Worker.
 * When a query finds main.db damaged, run() has the file replaced, once per service, and repeats
 * the query.
 */
#include "core/services/database_service.h"
#include "core/diagnostics/log_categories.h"

#include "core/services/asset_bundle.h"
#include "core/services/content_search.h"
#include "core/services/update_download.h"

#include <QCoro/QCoroFuture>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QPromise>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace mirvale {

const Provider<DatabaseService> databaseServiceProvider{
    "databaseServiceProvider", [](Container &c) { return std::make_unique<DatabaseService>(c); }};

struct DatabaseService::Worker : QObject
{
    QString path;
    QString tempFolder;
    SqliteConnection connection;
    std::unique_ptr<ContentSearch> search;
    bool searchPrepared = false;

    SqliteConnection &content()
    {
        if (!connection.isOpen())
            connection.open(path);
        return connection;
    }

    // Puts a readable file in place of a damaged main.db; run once per service.
    std::function<void()> restore;
    bool restored = false;

    SqlRows run(const QString &sql, const QVariantList &values)
    {
        try {
            return content().query(sql, values);
        } catch (const DatabaseError &e) {
            // SQLite keeps the primary code in the low byte of an extended one:
            // SQLITE_CORRUPT_VTAB, 267, gives 11, which is SQLITE_CORRUPT. Errors of another kind
            // leave the file alone.
            const int primary = e.extendedCode() & 0xff;
            if (restored || (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB))
                throw;
            // Set before the attempt, so that damage in the replacement file, or a restore that
            // throws, reaches the caller instead of starting another restore.
            restored = true;
            qCWarning(lcProvisioning, "main.db is damaged: %s", e.what());
            // The restore renames another file to this path; content() must then open that one,
            // not go on with the old handle.
            connection.close();
            restore();
            // The index was made from the damaged content; searches read every text until a new one.
            if (!builder) {
                search = std::make_unique<ContentSearch>(search->indexPath());
                searchPrepared = false;
            }
            return content().query(sql, values);
        }
    }

    void prepareSearch(qint64 contentVersion)
    {
        if (builder) {
            // One writer of the index file at a time; the builder's index may already be there.
            builder->wait();
            // The builder's handover may still be queued behind this job. Delivering it now sets
            // searchPrepared, which saves a second build; other calls queued to this object run
            // here as well.
            QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        }
        if (searchPrepared)
            return;
        searchPrepared = true;
        search->prepare(content(), path, contentVersion);
    }

    // For preparations nobody waits for, on a thread and a connection of their own: the worker goes
    // on answering the pages' reads meanwhile, and its searches read every text until the index
    // arrives.
    void prepareSearchInBackground(qint64 contentVersion)
    {
        // The builder stays set after its thread ends, so at most one is ever started. If it
        // fails, searchPrepared stays false and prepareSearch() can still do the work.
        if (searchPrepared || builder)
            return;
        // Both paths are copied while still on the worker's thread; the new thread uses this only
        // as the object to post the index to.
        builder.reset(QThread::create([this, contentVersion, path = path, indexPath = search->indexPath()] {
            try {
                SqliteConnection content;
                content.openExisting(path, SqliteConnection::Access::ReadOnly);
                auto index =
                    std::make_shared<SearchIndex>(ContentSearch::loadOrBuild(content, path, contentVersion, indexPath));
                QMetaObject::invokeMethod(this, [this, index] {
                    search->adopt(std::move(*index));
                    searchPrepared = true;
                });
            } catch (const std::exception &e) {
                qCWarning(lcSearch, "search index not prepared: %s", e.what());
            }
        }));
        builder->setObjectName(QStringLiteral("mirvale-search-index"));
        builder->start(QThread::LowPriority);
    }

    ~Worker() override
    {
        // What the builder hands over is queued to this object: it must be done before this goes.
        if (builder)
            builder->wait();
    }

    std::unique_ptr<QThread> builder;
};

namespace {
QString platformDocumentsFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }
QString platformCacheFolder() { return QStandardPaths::writableLocation(QStandardPaths::CacheLocation); }

void setSqliteTempDirectory(const QString &folder)
{
    // SQLite's process-wide temporary-files directory; set once, before the first connection opens.
    static bool done = false;
    if (done || folder.isEmpty())
        return;
    done = true;
    QDir().mkpath(folder);
    // SQLite expects this string in memory from its own allocator, hence sqlite3_mprintf and no
    // free here.
    sqlite3_temp_directory = sqlite3_mprintf("%s", QDir::toNativeSeparators(folder).toUtf8().constData());
}
} // namespace

DatabaseService::DatabaseService(Container &container, QString documentsFolder, QString cacheFolder)
    : m_container(container)
    , m_documentsFolder(documentsFolder.isEmpty() ? platformDocumentsFolder() : std::move(documentsFolder))
    , m_cacheFolder(cacheFolder.isEmpty() ? platformCacheFolder() : std::move(cacheFolder))
    , m_thread(std::make_unique<QThread>())
    , m_worker(new Worker)
{
    m_worker->path = databasePath();
    m_worker->restore = [this] { restoreAfterDamage(); };
    m_worker->search = std::make_unique<ContentSearch>(searchIndexPath());
    m_worker->tempFolder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    m_thread->setObjectName(QStringLiteral("mirvale-sqlite"));
    m_worker->moveToThread(m_thread.get());
    // The Worker is deleted as its thread ends, so its connection is closed on the thread that
    // used it.
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

DatabaseService::~DatabaseService()
{
    // A running job finishes before the service's members go, since restore reaches them through
    // this. The wait also covers ~Worker, and with it an index build still under way.
    m_thread->quit();
    m_thread->wait();
}

QString DatabaseService::databasePath() const { return QDir(m_documentsFolder).filePath(QStringLiteral("main.db")); }

QString DatabaseService::backupPath() const { return databasePath() + QStringLiteral(".previous"); }

QString DatabaseService::searchIndexPath() const
{
    return QDir(m_cacheFolder).filePath(QStringLiteral("search-index.db"));
}

void DatabaseService::setTimeouts(std::chrono::milliseconds versionCheck, std::chrono::milliseconds downloadStall,
                                  std::chrono::milliseconds updateDeadline)
{
    m_versionCheckTimeout = versionCheck;
    m_downloadStallTimeout = downloadStall;
    m_updateDeadline = updateDeadline;
}

namespace {
// After a co_await on the worker: the service may have been closed meanwhile (its owner gone while the
// answer was on its way). The caller's next step would use it, so the chain ends here.
void requireAlive(const std::weak_ptr<const bool> &alive)
{
    if (alive.expired())
        throw std::runtime_error("the database was closed before its answer arrived");
}
} // namespace

template<typename Result>
QCoro::Task<Result> DatabaseService::onWorker(std::function<Result(Worker &)> job, std::function<void(Worker &)> after)
{
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    Worker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker, promise, job = std::move(job), after = std::move(after)] {
            setSqliteTempDirectory(worker->tempFolder);
            try {
                if constexpr (std::is_void_v<Result>)
                    job(*worker);
                else
                    promise->addResult(job(*worker));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            // Finished before the after step, so the caller can resume without waiting for that.
            // The after step also runs when the job threw.
            promise->finish();
            if (after)
                after(*worker);
        },
        Qt::QueuedConnection);
    // Copied before suspending: once the service is gone, m_alive can no longer be read through
    // this, but the weak pointer still tells.
    const std::weak_ptr<const bool> alive = m_alive;
    if constexpr (std::is_void_v<Result>) {
        co_await future;
        requireAlive(alive);
    } else {
        Result result = co_await future;
        requireAlive(alive);
        co_return result;
    }
}

QCoro::Task<SqlRows> DatabaseService::query(QString sql, QVariantList values)
{
    return onWorker<SqlRows>(
        [sql = std::move(sql), values = std::move(values)](Worker &worker) { return worker.run(sql, values); });
}

QCoro::Task<QList<qint64>> DatabaseService::searchRangeIds(QString query)
{
    // Read here and not in the job: restoreAfterDamage() changes m_contentVersion on the
    // application's thread, so the worker gets a copy.
    const qint64 version = m_contentVersion;
    return onWorker<QList<qint64>>(
        [query = std::move(query)](Worker &worker) { return worker.search->rangeIds(worker.content(), query); },
        // Not waited for: the first search is answered by reading every text.
        [version](Worker &worker) { worker.prepareSearchInBackground(version); });
}

QCoro::Task<SqlRows> DatabaseService::searchPage(QString query, qint64 limit, qint64 offset, PageStatement read)
{
    const qint64 version = m_contentVersion;
    return onWorker<SqlRows>(
        [query = std::move(query), limit, offset, read = std::move(read)](Worker &worker) {
            // A negative offset counts as 0. With offset 40 and limit 20 the search stops after 60
            // ids and mid(40, 20) cuts out the page; if only 45 match, it holds 5. A negative
            // limit, or an end too large for qsizetype, asks for all ids.
            const qsizetype from = qsizetype(std::max<qint64>(offset, 0));
            // A page needs the ranges up to its end, not those after it.
            const qsizetype upTo =
                limit < 0 || limit > std::numeric_limits<qsizetype>::max() - from ? -1 : from + qsizetype(limit);
            const QList<qint64> ids = worker.search->rangeIds(worker.content(), query, upTo);
            // An empty page ends here, so read never has to build a statement for an empty id
            // list.
            if (limit == 0 || from >= ids.size())
                return SqlRows{};
            // Called on the worker's thread, so read must carry whatever it needs with it.
            const auto [sql, values] = read(ids.mid(from, limit < 0 ? -1 : qsizetype(limit)));
            return worker.run(sql, values);
        },
        [version](Worker &worker) { worker.prepareSearchInBackground(version); });
}

void DatabaseService::scheduleSearchIndex()
{
    Worker *worker = m_worker;
    const qint64 version = m_contentVersion;
    // With the worker as context the call runs on its thread, and is dropped if the worker is gone
    // by then.
    QTimer::singleShot(kSearchIndexDelay, worker, [worker, version] {
        setSqliteTempDirectory(worker->tempFolder);
        worker->prepareSearchInBackground(version);
    });
}

QCoro::Task<> DatabaseService::prepareSearchIndex()
{
    const qint64 version = m_contentVersion;
    // Unlike the background way this occupies the worker, so queries queued later wait for it, and
    // a failure reaches the caller.
    return onWorker<void>([version](Worker &worker) { worker.prepareSearch(version); });
}

} // namespace mirvale
