#pragma once

#include "core/container/provider.h"
#include "core/services/sqlite_connection.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QThread;

namespace mirvale {

class Container;

// Owns the content database: provisions and updates main.db at start, then runs every statement on
// one worker thread that owns the connection, opened on the first statement.
class DatabaseService
{
public:
    static constexpr const char *kVersionKey = "mainDBVersion";
    static constexpr const char *kShippedAsset = "assets/databases/main.db";
    static constexpr qint64 kShippedVersion = 2;
    // An unresponsive backend must not hold start-up forever.
    static constexpr std::chrono::milliseconds kVersionCheckTimeout{15000};
    static constexpr std::chrono::milliseconds kDownloadStallTimeout{30000};

    // documentsFolder empty: the platform's documents folder.
    DatabaseService(Container &container, QString documentsFolder = {});
    virtual ~DatabaseService();

    // First-start copy, version check and update. Never fails outward.
    virtual QCoro::Task<> initialize();

    // Runs one statement on the worker with every value bound. Errors are raised as DatabaseError.
    QCoro::Task<SqlRows> query(QString sql, QVariantList values = {});

    [[nodiscard]] QString documentsFolder() const { return m_documentsFolder; }
    [[nodiscard]] QString databasePath() const;
    [[nodiscard]] QString downloadPath() const;

    // For tests: shorter bounds than the named constants.
    void setTimeouts(std::chrono::milliseconds versionCheck, std::chrono::milliseconds downloadStall);

private:
    QCoro::Task<> provisionAndUpdate();
    QCoro::Task<> download(QString link); // to downloadPath(), removed again on failure
    void copyShippedDatabase() const;
    // Checks the downloaded file and moves it over main.db in one rename.
    void replaceWithDownload() const;

    Container &m_container;
    QString m_documentsFolder;
    std::chrono::milliseconds m_versionCheckTimeout = kVersionCheckTimeout;
    std::chrono::milliseconds m_downloadStallTimeout = kDownloadStallTimeout;

    struct Worker;
    std::unique_ptr<QThread> m_thread;
    Worker *m_worker = nullptr; // lives on m_thread
};

extern const Provider<DatabaseService> databaseServiceProvider;

} // namespace mirvale
