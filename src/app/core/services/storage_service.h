#pragma once

#include "core/diagnostics/log_categories.h"
#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace mirvale {

class SerialWorker;

// The key-value settings store: JSON scalars under "app-" + key in one JSON file, written atomically.
// Reads answer from memory; the file is written on a thread of its own, in the order of the writes,
// and every write asked for is on disk before the store is gone.
class StorageService
{
public:
    // A settings file is a few hundred bytes; anything far larger is not ours.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    virtual ~StorageService();
    // filePath empty: settings.json in the application's config folder.
    explicit StorageService(QString filePath = {});

    // Loads what an earlier run persisted. A file that cannot be parsed, is too large or is not a
    // regular file (a folder, a FIFO, a link to a device) is moved aside (never deleted) and the store
    // starts empty, so a damaged file cannot keep the program from starting.
    virtual QCoro::Task<> initialize();

    // A stored value of another kind is treated as absent (the default), with one warning: a hand-edited
    // or foreign file must never stop a start. Integers must be exact: a number that is not a whole
    // number of at most 2^53 in magnitude (beyond that JSON readers disagree) counts as absent.
    [[nodiscard]] std::optional<qint64> readInt(const QString &key, std::optional<qint64> defaultValue = {}) const;
    [[nodiscard]] std::optional<QString> readText(const QString &key, std::optional<QString> defaultValue = {}) const;

    // The value is read back at once; the task completes once the file holding it is on disk, and
    // throws (after a warning) when it cannot be written.
    QCoro::Task<> write(QString key, qint64 value);
    QCoro::Task<> write(QString key, QString value);

    [[nodiscard]] QString filePath() const { return m_filePath; }
    [[nodiscard]] static QString storedName(const QString &key) { return QStringLiteral("app-") + key; }

    // Blocks until every write asked for so far has reached the file.
    void flush();

private:
    QCoro::Task<> persist();

    QString m_filePath;
    QJsonObject m_values;
    // The values the next file write takes, shared with the writer: writes made while the disk is
    // busy are written together.
    struct Pending;
    std::shared_ptr<Pending> m_pending;
    std::unique_ptr<SerialWorker> m_writer;
    // Gone with the store: a write's task that completes after it must wake nobody who would go on
    // with the store.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

extern const Provider<StorageService> storageServiceProvider;

} // namespace mirvale
