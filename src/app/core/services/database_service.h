#pragma once

#include "core/container/provider.h"
#include "core/services/sqlite_connection.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <QDeadlineTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QLockFile;
class QThread;

namespace mirvale {

class Container;
class UpdateDownload;

// Owns the content database: provisions and updates main.db at start, then runs every statement on
// one worker thread that owns the connection, opened on the first statement.
class DatabaseService
{
public:
    static constexpr const char *kVersionKey = "mainDBVersion";
    // The version of the file kept as main.db's backup while a newly installed file is unproven.
    static constexpr const char *kBackupVersionKey = "mainDBBackupVersion";
    static constexpr const char *kShippedAsset = "assets/databases/main.db";
    static constexpr qint64 kShippedVersion = 2;
    // Offered versions outside 1..2^53-1 are ignored: every settings reader can hold them exactly.
    static constexpr qint64 kMaxVersion = (qint64(1) << 53) - 1;
    // An unresponsive backend must not hold start-up forever: bounds for the version check, for a
    // download without progress, and for the whole update however slowly its bytes arrive.
    static constexpr std::chrono::milliseconds kVersionCheckTimeout{15000};
    static constexpr std::chrono::milliseconds kDownloadStallTimeout{30000};
    static constexpr std::chrono::milliseconds kUpdateDeadline{20000};
    // A larger download is refused before its first byte is written.
    static constexpr qint64 kMaxDownloadBytes = qint64(200) * 1024 * 1024;
    // The search index is prepared this long after start-up, unless a search asks for it first.
    static constexpr std::chrono::milliseconds kSearchIndexDelay{3000};

    // documentsFolder empty: the platform's documents folder; cacheFolder empty: the platform's cache
    // folder, where the search index is kept.
    DatabaseService(Container &container, QString documentsFolder = {}, QString cacheFolder = {});
    virtual ~DatabaseService();

    // First-start copy, version check and update. Never fails outward.
    virtual QCoro::Task<> initialize();

    // Runs one statement on the worker with every value bound. Errors are raised as DatabaseError.
    QCoro::Task<SqlRows> query(QString sql, QVariantList values = {});

    // The ids, ascending, of the ranges whose verses' search text or Chinese commentary hold the
    // query in its normalised form (SearchText), every character meaning itself. The first search
    // starts the index's preparation when nothing has; until it is ready every text is read.
    QCoro::Task<QList<qint64>> searchRangeIds(QString query);
    // One page of a search in one pass on the worker: of the ranges searchRangeIds() gives, those
    // from `offset` (negative: none), at most `limit` (negative: no limit), read by the statement
    // `read` makes for their ids. No rows when the page is empty.
    using PageStatement = std::function<std::pair<QString, QVariantList>(const QList<qint64> &ids)>;
    QCoro::Task<SqlRows> searchPage(QString query, qint64 limit, qint64 offset, PageStatement read);
    // Loads the search index from the cache folder, or builds it when it is missing, unreadable or was
    // made for other content. Started by initialize() without waiting.
    QCoro::Task<> prepareSearchIndex();

    // A chapter has been read from main.db: the backup of an update is no longer needed.
    void contentShown();

    [[nodiscard]] QString documentsFolder() const { return m_documentsFolder; }
    [[nodiscard]] QString cacheFolder() const { return m_cacheFolder; }
    [[nodiscard]] QString databasePath() const;
    [[nodiscard]] QString backupPath() const;
    [[nodiscard]] QString searchIndexPath() const;

    // For tests: shorter bounds than the named constants.
    void setTimeouts(std::chrono::milliseconds versionCheck, std::chrono::milliseconds downloadStall,
                     std::chrono::milliseconds updateDeadline = kUpdateDeadline);

private:
    QCoro::Task<> provisionAndUpdate();
    // The version of the main.db in use, once main.db can be read: restored from the backup or the
    // shipped file when it cannot.
    QCoro::Task<qint64> ensureReadableFile(std::optional<qint64> stored);
    // A folder (or anything not a file) where main.db goes is renamed aside.
    void moveAsideIfNotAFile() const;
    // The backup's version: recorded in it, else in the settings.
    [[nodiscard]] std::optional<qint64> backupVersion() const;
    // The backup as main.db when it can be read.
    bool restoreBackup() const;
    // On the worker, after a read found main.db damaged: the backup, else the shipped file, in its
    // place; the version is recorded and the reader told on the UI thread.
    void restoreAfterDamage();
    // The shipped file as main.db, over whatever stands there.
    void installShipped() const;
    // The newer file as it arrives, kept across starts.
    [[nodiscard]] QString downloadPath() const;
    // A download that a former start completed, checked and put in place of main.db.
    QCoro::Task<qint64> installCompletedDownload(qint64 current);
    // Checks the downloaded file as the reader reads it, then moves it over main.db, kept as the backup.
    QCoro::Task<qint64> installDownload(qint64 current, qint64 version);
    // Moves `path` over main.db in one rename, main.db itself kept as the backup when `keepBackup`.
    void replaceMain(const QString &path, bool keepBackup) const;
    // Stale partial files of interrupted runs, the folder older versions downloaded into and the search
    // index they kept beside main.db.
    void removeLeftovers() const;
    [[nodiscard]] QString partialFileTemplate() const;

    // Prepares the search index on the worker once start-up's own reads have gone ahead.
    void scheduleSearchIndex();

    Container &m_container;
    QString m_documentsFolder;
    QString m_cacheFolder;
    // The version of main.db as provisioning left it; part of the search index's key.
    qint64 m_contentVersion = 0;
    bool m_contentShown = false;
    std::chrono::milliseconds m_versionCheckTimeout = kVersionCheckTimeout;
    std::chrono::milliseconds m_downloadStallTimeout = kDownloadStallTimeout;
    std::chrono::milliseconds m_updateDeadline = kUpdateDeadline;

    // The update's download, which may go on after start-up, and the lock it holds meanwhile.
    std::unique_ptr<UpdateDownload> m_download;
    std::unique_ptr<QLockFile> m_updateLock;

    struct Worker;
    // Runs `job` on the worker's thread and gives back its result or its exception; `after` runs there
    // once the answer is on its way. Throws when the service was closed before the answer came.
    template<typename Result>
    QCoro::Task<Result> onWorker(std::function<Result(Worker &)> job, std::function<void(Worker &)> after = {});
    std::unique_ptr<QThread> m_thread;
    Worker *m_worker = nullptr; // lives on m_thread
    // Gone with the service: an answer of the worker that arrives later must wake nobody who would go
    // on with the service.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

extern const Provider<DatabaseService> databaseServiceProvider;

} // namespace mirvale
