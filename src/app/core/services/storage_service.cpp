#include "core/services/storage_service.h"
#include "core/diagnostics/log_categories.h"

#include "core/services/serial_worker.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <limits>
#include <mutex>

#include <QDebug>

namespace mirvale {

const Provider<StorageService> storageServiceProvider{"storageServiceProvider",
                                                      [](Container &) { return std::make_unique<StorageService>(); }};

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

// Whole numbers up to this magnitude are exact in every JSON reader (IEEE doubles).
constexpr qint64 kLargestExactInteger = qint64(1) << 53;

void ignored(const QString &key, const QJsonValue &v, const char *wanted)
{
    // Seventeen significant digits tell any two doubles apart, so 0.1 appears as
    // 0.10000000000000001. Other kinds are logged by type name, which keeps stored text out of the
    // log.
    const QString shown = v.isDouble() ? QString::number(v.toDouble(), 'g', 17) : typeName(v);
    qCWarning(lcSettings).noquote() << QString::fromUtf8("Setting %1 holds %2, not %3; using the default.")
                                           .arg(key, shown, QString::fromLatin1(wanted));
}
} // namespace

struct StorageService::Pending
{
    std::mutex mutex;
    std::optional<QJsonObject> values; // nothing: every write so far is on disk
};

StorageService::StorageService(QString filePath)
    : m_filePath(filePath.isEmpty() ? defaultPath() : std::move(filePath))
    , m_pending(std::make_shared<Pending>())
    , m_writer(std::make_unique<SerialWorker>(QStringLiteral("mirvale-settings")))
{
}

// The writer finishes what it was given first.
StorageService::~StorageService() = default;

void StorageService::flush() { m_writer->drain(); }

QCoro::Task<> StorageService::initialize()
{
    m_values = {};
    const QFileInfo info(m_filePath);
    if (!info.exists() && !info.isSymLink())
        co_return;
    // Only a regular file is read: opening a FIFO waits for a writer, a device never ends.
    QString why;
    if (!info.isFile()) {
        why = QString::fromUtf8("it is not a regular file");
    } else if (info.size() > kMaxFileBytes) {
        why = QString::fromUtf8("it is larger than %1 bytes").arg(kMaxFileBytes);
    } else {
        QFile file(m_filePath);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QString::fromUtf8("cannot read settings file %1: %2")
                                         .arg(m_filePath, file.errorString())
                                         .toStdString());
        const QByteArray bytes = file.read(kMaxFileBytes + 1);
        file.close();
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        if (bytes.size() <= kMaxFileBytes && error.error == QJsonParseError::NoError && doc.isObject()) {
            m_values = doc.object();
            co_return;
        }
        why = bytes.size() > kMaxFileBytes ? QString::fromUtf8("it is larger than %1 bytes").arg(kMaxFileBytes)
                                           : QString::fromUtf8("it is not a JSON object");
    }
    const QString aside = m_filePath + QString::fromUtf8(".broken-")
        + QDateTime::currentDateTimeUtc().toString(QString::fromUtf8("yyyyMMdd-HHmmss"));
    // A link is moved itself, never what it points to.
    const bool moved = QFile::rename(m_filePath, aside);
    qCWarning(lcSettings).noquote()
        << (moved ? QString::fromUtf8("Settings file %1 could not be read (%2); moved it to %3 and "
                                      "started with default settings.")
                        .arg(m_filePath, why, aside)
                  : QString::fromUtf8("Settings file %1 could not be read (%2) and not be moved aside; "
                                      "started with default settings.")
                        .arg(m_filePath, why));
}

std::optional<qint64> StorageService::readInt(const QString &key, std::optional<qint64> defaultValue) const
{
    const QJsonValue v = m_values.value(storedName(key));
    // An absent key is undefined and gives the default silently. A stored null is not undefined,
    // so it goes on to the warning.
    if (v.isUndefined())
        return defaultValue;
    // toInteger gives the sentinel for fractions, NaN, infinities and anything outside qint64.
    constexpr qint64 kNotWhole = std::numeric_limits<qint64>::min();
    const qint64 whole = v.isDouble() ? v.toInteger(kNotWhole) : kNotWhole;
    // 9007199254740992 (2^53) is accepted and 9007199254740993 is not. The sentinel lies far below
    // the lower bound, so using it hides no acceptable value.
    if (whole == kNotWhole || whole > kLargestExactInteger || whole < -kLargestExactInteger) {
        ignored(key, v, "an exact integer");
        return defaultValue;
    }
    return whole;
}

std::optional<QString> StorageService::readText(const QString &key, std::optional<QString> defaultValue) const
{
    const QJsonValue v = m_values.value(storedName(key));
    if (v.isUndefined())
        return defaultValue;
    if (!v.isString()) {
        ignored(key, v, "a text");
        return defaultValue;
    }
    return v.toString();
}

QCoro::Task<> StorageService::write(QString key, qint64 value)
{
    m_values.insert(storedName(key), value);
    co_await persist();
}

QCoro::Task<> StorageService::write(QString key, QString value)
{
    m_values.insert(storedName(key), value);
    co_await persist();
}

namespace {
void writeFile(const QString &path, const QJsonObject &values)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(values).toJson(QJsonDocument::Indented)) < 0
        || !file.commit()) {
        const QString message = QString::fromUtf8("cannot write settings file %1: %2").arg(path, file.errorString());
        qCWarning(lcSettings).noquote() << message;
        throw std::runtime_error(message.toStdString());
    }
}
} // namespace

namespace {
// The store was destroyed while the write's task waited (its writer wrote the file first): the
// caller's next step would use the store, so the chain ends here.
void requireAlive(const std::weak_ptr<const bool> &alive)
{
    if (alive.expired())
        throw std::runtime_error("the settings store was closed while a write was on its way");
}
} // namespace

QCoro::Task<> StorageService::persist()
{
    {
        const std::lock_guard lock(m_pending->mutex);
        m_pending->values = m_values;
    }
    // Each write's job writes the newest values; one that finds them written by an earlier job is
    // done, as its value went with them.
    QCoro::Task<> written = m_writer->run<void>([pending = m_pending, path = m_filePath] {
        std::optional<QJsonObject> values;
        {
            const std::lock_guard lock(pending->mutex);
            values.swap(pending->values);
        }
        if (!values)
            return;
        try {
            writeFile(path, *values);
        } catch (...) {
            // Left for the next job unless newer values came meanwhile: a later write must not
            // report as written what did not reach the disk.
            const std::lock_guard lock(pending->mutex);
            if (!pending->values)
                pending->values = std::move(values);
            throw;
        }
    });
    const std::weak_ptr<const bool> alive = m_alive;
    co_await std::move(written);
    requireAlive(alive);
}

} // namespace mirvale
