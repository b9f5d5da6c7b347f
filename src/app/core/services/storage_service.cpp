#include "core/services/storage_service.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <QDebug>

namespace mirvale {

const Provider<StorageService> storageServiceProvider{
    "storageServiceProvider", [](Container &) { return std::make_unique<StorageService>(); }};

namespace {
QString defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QString::fromUtf8("settings.json"));
}

QString typeName(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return QString::fromUtf8("boolean");
    case QJsonValue::Double: return QString::fromUtf8("number");
    case QJsonValue::String: return QString::fromUtf8("text");
    case QJsonValue::Array: return QString::fromUtf8("array");
    case QJsonValue::Object: return QString::fromUtf8("object");
    default: return QString::fromUtf8("null");
    }
}

[[noreturn]] void mismatch(const QString &key, const QJsonValue &v, const char *wanted)
{
    throw StorageTypeError(QString::fromUtf8("setting %1 holds a %2, not %3")
                               .arg(key, typeName(v), QString::fromLatin1(wanted))
                               .toStdString());
}
} // namespace

StorageService::StorageService(QString filePath)
    : m_filePath(filePath.isEmpty() ? defaultPath() : std::move(filePath))
{
}

QCoro::Task<> StorageService::initialize()
{
    m_values = {};
    QFile file(m_filePath);
    if (!file.exists())
        co_return;
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QString::fromUtf8("cannot read settings file %1: %2")
                                     .arg(m_filePath, file.errorString())
                                     .toStdString());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    file.close();
    if (error.error == QJsonParseError::NoError && doc.isObject()) {
        m_values = doc.object();
        co_return;
    }
    const QString aside = m_filePath + QString::fromUtf8(".broken-")
        + QDateTime::currentDateTimeUtc().toString(QString::fromUtf8("yyyyMMdd-HHmmss"));
    const bool moved = QFile::rename(m_filePath, aside);
    qWarning().noquote() << (moved ? QString::fromUtf8("Settings file %1 could not be read; moved it to %2 and "
                                                   "started with default settings.")
                                        .arg(m_filePath, aside)
                                  : QString::fromUtf8("Settings file %1 could not be read and not be moved aside; "
                                                   "started with default settings.")
                                        .arg(m_filePath));
}

std::optional<qint64> StorageService::readInt(const QString &key, std::optional<qint64> defaultValue) const
{
    const QJsonValue v = m_values.value(storedName(key));
    if (v.isUndefined())
        return defaultValue;
    const double d = v.toDouble();
    if (!v.isDouble() || d != static_cast<double>(static_cast<qint64>(d)))
        mismatch(key, v, "an integer");
    return static_cast<qint64>(d);
}

std::optional<QString> StorageService::readText(const QString &key, std::optional<QString> defaultValue) const
{
    const QJsonValue v = m_values.value(storedName(key));
    if (v.isUndefined())
        return defaultValue;
    if (!v.isString())
        mismatch(key, v, "a text");
    return v.toString();
}

QCoro::Task<> StorageService::write(QString key, qint64 value)
{
    m_values.insert(storedName(key), value);
    persist();
    co_return;
}

QCoro::Task<> StorageService::write(QString key, QString value)
{
    m_values.insert(storedName(key), value);
    persist();
    co_return;
}

void StorageService::persist() const
{
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(m_values).toJson(QJsonDocument::Indented)) < 0 || !file.commit())
        throw std::runtime_error(QString::fromUtf8("cannot write settings file %1: %2")
                                     .arg(m_filePath, file.errorString())
                                     .toStdString());
}

} // namespace mirvale
