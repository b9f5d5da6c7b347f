// DatabaseService::initialize: main.db kept readable, the first-start copy of the shipped database and
// the update from the backend.
#include "core/container/container.h"
#include "core/services/asset_bundle.h"
#include "core/services/content_file.h"
#include "core/services/database_service.h"
#include "core/services/dio_service.h"
#include "core/services/storage_service.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLockFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <QTimer>

#include <filesystem>
#include <system_error>

#if defined(Q_OS_WIN)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcProvisioning, "mirvale.database.provisioning", QtWarningMsg)

namespace mirvale {

namespace {
// Parses a decimal integer text within the accepted versions; throws on anything else.
qint64 parseVersion(const QJsonValue &value)
{
    if (!value.isString())
        throw std::runtime_error("\"version\" is not a text");
    bool ok = false;
    const qint64 version = value.toString().toLongLong(&ok, 10);
    if (!ok)
        throw std::runtime_error("\"version\" is not a decimal integer");
    if (version < 1 || version > DatabaseService::kMaxVersion)
        throw std::runtime_error("\"version\" is out of range");
    return version;
}

struct Offer
{
    QString link;
    qint64 version;
};

// The newer database a version-check answer offers, if any; throws on a malformed offer.
std::optional<Offer> readOffer(const HttpResponse &response, qint64 current)
{
    if (response.status != 200 || !response.body.canConvert<QJsonValue>())
        return std::nullopt;
    const QJsonValue body = response.body.value<QJsonValue>();
    if (!body.isObject())
        return std::nullopt;
    const QJsonObject object = body.toObject();
    if (!object.contains(QLatin1String("download_link")))
        return std::nullopt;
    const QJsonValue link = object.value(QLatin1String("download_link"));
    if (!link.isString())
        throw std::runtime_error("\"download_link\" is not a text");
    const qint64 offered = parseVersion(object.value(QLatin1String("version")));
    if (offered <= current)
        return std::nullopt;
    return Offer{link.toString(), offered};
}

QString versionKey() { return QString::fromLatin1(DatabaseService::kVersionKey); }
QString backupVersionKey() { return QString::fromLatin1(DatabaseService::kBackupVersionKey); }

std::optional<qint64> validVersion(std::optional<qint64> stored)
{
    return stored && *stored >= 1 && *stored <= DatabaseService::kMaxVersion ? stored : std::nullopt;
}

void renameFile(const QString &from, const QString &to)
{
#if defined(Q_OS_WIN)
    // One step that replaces an existing target, as rename(2) does.
    const QString nativeFrom = QDir::toNativeSeparators(from), nativeTo = QDir::toNativeSeparators(to);
    if (!MoveFileExW(reinterpret_cast<const wchar_t *>(nativeFrom.utf16()),
                     reinterpret_cast<const wchar_t *>(nativeTo.utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw std::runtime_error(
            QStringLiteral("cannot rename %1 to %2: error %3").arg(from, to).arg(GetLastError()).toStdString());
    return;
#endif
    std::error_code error;
    std::filesystem::rename(from.toStdU16String(), to.toStdU16String(), error);
    if (error)
        throw std::runtime_error(QStringLiteral("cannot rename %1 to %2: ").arg(from, to).toStdString()
                                 + error.message());
}

std::runtime_error failure(const QString &what) { return std::runtime_error(what.toStdString()); }

// A file of this run beside main.db, removed again unless it was moved into place. Created unique (never
// through a link); held by no handle of its own, so that it can be renamed on every system.
class PartialFile
{
public:
    explicit PartialFile(const QString &nameTemplate)
    {
        QTemporaryFile file(nameTemplate);
        if (!file.open())
            throw failure(QStringLiteral("cannot create %1: %2").arg(file.fileName(), file.errorString()));
        file.setAutoRemove(false);
        m_path = file.fileName();
    }
    ~PartialFile()
    {
        if (!m_kept)
            QFile::remove(m_path);
    }
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;

    [[nodiscard]] const QString &path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_kept = false;
};
} // namespace

QCoro::Task<> DatabaseService::initialize()
{
    try {
        co_await provisionAndUpdate();
    } catch (const std::exception &e) {
        // Start-up goes on with whatever main.db is in place.
        qCDebug(lcProvisioning) << "database update skipped:" << e.what();
    } catch (...) {
        qCDebug(lcProvisioning) << "database update skipped";
    }
    m_contentVersion = m_container.read(storageServiceProvider).readInt(versionKey()).value_or(0);
    scheduleSearchIndex();
}

QString DatabaseService::partialFileTemplate() const { return databasePath() + QStringLiteral(".XXXXXX.part"); }

void DatabaseService::removeLeftovers() const
{
    const QDir folder(m_documentsFolder);
    const QString pattern =
        QFileInfo(partialFileTemplate()).fileName().replace(QLatin1String("XXXXXX"), QLatin1String("*"));
    // SQLite's journal of a stamp that was cut off goes with its file.
    const QStringList patterns{pattern, pattern + QStringLiteral("-journal"), pattern + QStringLiteral("-wal"),
                               pattern + QStringLiteral("-shm")};
    for (const QString &name : folder.entryList(patterns, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(name));
    folder.rmdir(QStringLiteral("tmp")); // only when empty
}

void DatabaseService::replaceMain(const QString &path, bool keepBackup) const
{
    const QString main = databasePath();
    ContentFile::settleJournals(main);
    const bool backedUp = keepBackup && QFileInfo::exists(main);
    if (backedUp) {
        QFile::remove(backupPath());
        renameFile(main, backupPath());
    }
    try {
        renameFile(path, main);
    } catch (...) {
        if (backedUp)
            renameFile(backupPath(), main);
        throw;
    }
}

void DatabaseService::installShipped() const
{
    const QByteArray bytes = AssetBundle::load(QString::fromLatin1(kShippedAsset));
    PartialFile partial(partialFileTemplate());
    {
        QFile file(partial.path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
            || !file.flush())
            throw failure(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    }
    ContentFile::stampSchemaVersion(partial.path());
    if (const std::optional<QString> problem = ContentFile::problemWith(partial.path(), ContentFile::Depth::Quick))
        throw failure(QStringLiteral("the shipped database cannot be read: %1").arg(*problem));
    replaceMain(partial.path(), false);
    partial.keep();
}

QCoro::Task<qint64> DatabaseService::ensureReadableFile(std::optional<qint64> stored)
{
    StorageService &storage = m_container.read(storageServiceProvider);
    const QString main = databasePath();
    if (stored && *stored >= kShippedVersion) {
        const std::optional<QString> problem = ContentFile::problemWith(main, ContentFile::Depth::Quick);
        if (!problem) {
            QFile::remove(backupPath()); // the file in use has been read: its predecessor is no longer needed
            co_return *stored;
        }
        qCWarning(lcProvisioning) << "main.db cannot be read:" << *problem;
        if (!ContentFile::problemWith(backupPath(), ContentFile::Depth::Quick)) {
            ContentFile::settleJournals(main);
            QFile::remove(main);
            renameFile(backupPath(), main);
            const qint64 version = validVersion(storage.readInt(backupVersionKey())).value_or(kShippedVersion);
            co_await storage.write(versionKey(), version);
            co_return version;
        }
    }
    installShipped();
    co_await storage.write(versionKey(), kShippedVersion);
    co_return kShippedVersion;
}

QCoro::Task<> DatabaseService::provisionAndUpdate()
{
    QDir().mkpath(m_documentsFolder);
    // One instance at a time provisions and updates: a second one starts with the file in place.
    const QString lockPath = databasePath() + QStringLiteral(".lock");
    // A link there is no lock of ours, and the lock must never be written through one: it goes (the file
    // it names is not touched).
    if (QFileInfo(lockPath).isSymLink()) {
        qCWarning(lcProvisioning).noquote()
            << QStringLiteral("%1 is a link, not a lock file; removed it").arg(lockPath);
        if (!QFile::remove(lockPath))
            throw std::runtime_error(QStringLiteral("%1 is a link that cannot be removed").arg(lockPath).toStdString());
    }
    QLockFile lock(lockPath);
    if (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError)
            throw std::runtime_error("another instance is updating the content database");
        const QString why = lock.error() == QLockFile::PermissionError
            ? QStringLiteral("the documents folder %1 is not writable").arg(m_documentsFolder)
            : QStringLiteral("%1 cannot be made").arg(lockPath);
        qCWarning(lcProvisioning).noquote() << QStringLiteral("content database not updated: %1").arg(why);
        throw std::runtime_error(why.toStdString());
    }
    removeLeftovers();

    StorageService &storage = m_container.read(storageServiceProvider);
    const qint64 current = co_await ensureReadableFile(validVersion(storage.readInt(versionKey())));

    const QDeadlineTimer deadline(m_updateDeadline);
    DioService &dio = m_container.read(dioServiceProvider);
    QVariantMap query;
    query.insert(QLatin1String("version"), QString::number(current));
    const auto checkTimeout = std::min(m_versionCheckTimeout, std::chrono::milliseconds(deadline.remainingTime()));
    const HttpResponse response = co_await dio.get(query, checkTimeout);
    const std::optional<Offer> offer = readOffer(response, current);
    if (!offer)
        co_return;

    // Written before any byte is fetched: settings that cannot be written would otherwise have every
    // start download the same file again.
    co_await storage.write(backupVersionKey(), current);

    PartialFile partial(partialFileTemplate());
    {
        QFile file(partial.path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw failure(QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
        co_await download(offer->link, file, deadline);
    }
    if (const std::optional<QString> problem = ContentFile::problemWith(partial.path(), ContentFile::Depth::Full))
        throw failure(QStringLiteral("the downloaded file is not a content database: %1").arg(*problem));
    ContentFile::stampSchemaVersion(partial.path());
    replaceMain(partial.path(), true);
    partial.keep();
    co_await storage.write(versionKey(), offer->version);
}

QCoro::Task<> DatabaseService::download(QString link, QFile &file, QDeadlineTimer deadline)
{
    if (deadline.hasExpired())
        throw failure(QStringLiteral("no time left to download %1").arg(link));
    // A plain client: no base URL, no interceptor.
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(link)};
    request.setTransferTimeout(int(m_downloadStallTimeout.count()));
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    QObject::connect(&deadlineTimer, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    deadlineTimer.start(std::chrono::milliseconds(deadline.remainingTime()));

    QString refusal;
    // Refused on its headers, before any byte is written; aborted from the reply's own signal so that
    // the request is not sent again.
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (status < 200 || status > 299)
            refusal = QStringLiteral("status %1").arg(status);
        else if (length.isValid() && length.toLongLong() > kMaxDownloadBytes)
            refusal = QStringLiteral("%1 bytes announced").arg(length.toLongLong());
        if (!refusal.isEmpty())
            reply->abort();
    });
    qint64 written = 0;
    auto writeAvailable = [&] {
        if (!refusal.isEmpty())
            return;
        const QByteArray chunk = reply->readAll();
        written += chunk.size();
        if (written > kMaxDownloadBytes)
            refusal = QStringLiteral("more than %1 bytes").arg(kMaxDownloadBytes);
        else if (file.write(chunk) != chunk.size())
            refusal = file.errorString();
        if (!refusal.isEmpty()) // not from inside the reply's own signal
            QMetaObject::invokeMethod(reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), writeAvailable);
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    if (refusal.isEmpty() && reply->error() == QNetworkReply::NoError)
        writeAvailable(); // headers of an empty body, or bytes left after the last readyRead

    if (refusal.isEmpty() && reply->error() != QNetworkReply::NoError)
        refusal = deadline.hasExpired() ? QStringLiteral("the update took too long") : reply->errorString();
    if (refusal.isEmpty() && !file.flush())
        refusal = file.errorString();
    if (!refusal.isEmpty())
        throw failure(QStringLiteral("download of %1 failed: %2").arg(link, refusal));
}

} // namespace mirvale
