#include "core/services/database_service.h"

#include "core/services/asset_bundle.h"
#include "core/services/content_search.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <QPromise>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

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

    SqlRows run(const QString &sql, const QVariantList &values) { return content().query(sql, values); }

    void prepareSearch(qint64 contentVersion)
    {
        if (searchPrepared)
            return;
        searchPrepared = true;
        search->prepare(content(), path, contentVersion);
    }

    // For preparations nobody waits for: searches go on reading every text.
    void prepareSearchQuietly(qint64 contentVersion)
    {
        try {
            prepareSearch(contentVersion);
        } catch (const std::exception &e) {
            qWarning("search index not prepared: %s", e.what());
        }
    }
};

namespace {
QString platformDocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void setSqliteTempDirectory(const QString &folder)
{
    // SQLite's process-wide temporary-files directory; set once, before the first connection opens.
    static bool done = false;
    if (done || folder.isEmpty())
        return;
    done = true;
    QDir().mkpath(folder);
    sqlite3_temp_directory = sqlite3_mprintf("%s", QDir::toNativeSeparators(folder).toUtf8().constData());
}
} // namespace

DatabaseService::DatabaseService(Container &container, QString documentsFolder)
    : m_container(container)
    , m_documentsFolder(documentsFolder.isEmpty() ? platformDocumentsFolder() : std::move(documentsFolder))
    , m_thread(std::make_unique<QThread>())
    , m_worker(new Worker)
{
    m_worker->path = databasePath();
    m_worker->search = std::make_unique<ContentSearch>(searchIndexPath());
    m_worker->tempFolder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    m_thread->setObjectName(QStringLiteral("mirvale-sqlite"));
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
}

DatabaseService::~DatabaseService()
{
    m_thread->quit();
    m_thread->wait();
}

QString DatabaseService::databasePath() const { return QDir(m_documentsFolder).filePath(QStringLiteral("main.db")); }

QString DatabaseService::backupPath() const { return databasePath() + QStringLiteral(".previous"); }

QString DatabaseService::searchIndexPath() const
{
    return QDir(m_documentsFolder).filePath(QStringLiteral("search-index.db"));
}

void DatabaseService::setTimeouts(std::chrono::milliseconds versionCheck, std::chrono::milliseconds downloadStall,
                                  std::chrono::milliseconds updateDeadline)
{
    m_versionCheckTimeout = versionCheck;
    m_downloadStallTimeout = downloadStall;
    m_updateDeadline = updateDeadline;
}

QCoro::Task<SqlRows> DatabaseService::query(QString sql, QVariantList values)
{
    auto promise = std::make_shared<QPromise<SqlRows>>();
    QFuture<SqlRows> future = promise->future();
    promise->start();
    Worker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker,
        [worker, promise, sql = std::move(sql), values = std::move(values)] {
            setSqliteTempDirectory(worker->tempFolder);
            try {
                promise->addResult(worker->run(sql, values));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        },
        Qt::QueuedConnection);
    co_return co_await future;
}

QCoro::Task<QList<qint64>> DatabaseService::searchRangeIds(QString query)
{
    auto promise = std::make_shared<QPromise<QList<qint64>>>();
    QFuture<QList<qint64>> future = promise->future();
    promise->start();
    Worker *worker = m_worker;
    const qint64 version = m_contentVersion;
    QMetaObject::invokeMethod(
        worker,
        [worker, promise, query = std::move(query), version] {
            setSqliteTempDirectory(worker->tempFolder);
            try {
                promise->addResult(worker->search->rangeIds(worker->content(), query));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
            if (!worker->searchPrepared) {
                // After this answer, so that the first search is not kept waiting for the build.
                QMetaObject::invokeMethod(worker, [worker, version] { worker->prepareSearchQuietly(version); },
                                          Qt::QueuedConnection);
            }
        },
        Qt::QueuedConnection);
    co_return co_await future;
}

void DatabaseService::scheduleSearchIndex()
{
    Worker *worker = m_worker;
    const qint64 version = m_contentVersion;
    QTimer::singleShot(kSearchIndexDelay, worker, [worker, version] { worker->prepareSearchQuietly(version); });
}

QCoro::Task<> DatabaseService::prepareSearchIndex()
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    Worker *worker = m_worker;
    const qint64 version = m_contentVersion;
    QMetaObject::invokeMethod(
        worker,
        [worker, promise, version] {
            setSqliteTempDirectory(worker->tempFolder);
            try {
                worker->prepareSearch(version);
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        },
        Qt::QueuedConnection);
    co_await future;
}

} // namespace mirvale
