#pragma once

#include "core/diagnostics/log_categories.h"
#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace mirvale {

// The key-value settings store: JSON scalars under "app-" + key in one JSON file, written atomically.
class StorageService
{
public:
    // A settings file is a few hundred bytes; anything far larger is not ours.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    virtual ~StorageService() = default;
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

    // Completes once the file is on disk; throws (after a warning) when it cannot be written.
    QCoro::Task<> write(QString key, qint64 value);
    QCoro::Task<> write(QString key, QString value);

    [[nodiscard]] QString filePath() const { return m_filePath; }
    [[nodiscard]] static QString storedName(const QString &key) { return QStringLiteral("app-") + key; }

private:
    void persist() const;

    QString m_filePath;
    QJsonObject m_values;
};

extern const Provider<StorageService> storageServiceProvider;

} // namespace mirvale
