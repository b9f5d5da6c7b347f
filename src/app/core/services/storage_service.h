#pragma once

#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <stdexcept>

namespace mirvale {

// A stored value is not of the type the caller asked for.
class StorageTypeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The key-value settings store: JSON scalars under "app-" + key in one JSON file, written atomically.
class StorageService
{
public:
    virtual ~StorageService() = default;
    // filePath empty: settings.json in the application's config folder.
    explicit StorageService(QString filePath = {});

    // Loads what an earlier run persisted. A file that cannot be parsed is moved aside (never deleted)
    // and the store starts empty, so a damaged file cannot keep the program from starting.
    virtual QCoro::Task<> initialize();

    [[nodiscard]] std::optional<qint64> readInt(const QString &key, std::optional<qint64> defaultValue = {}) const;
    [[nodiscard]] std::optional<QString> readText(const QString &key,
                                                  std::optional<QString> defaultValue = {}) const;

    // Completes once the file is on disk; throws when it cannot be written.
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
