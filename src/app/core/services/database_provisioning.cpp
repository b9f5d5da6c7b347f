// DatabaseService::initialize: main.db kept readable, the first-start copy of the shipped database and
// the update from the backend.
#include "core/container/container.h"
#include "core/diagnostics/log_categories.h"
#include "core/container/fire_and_forget.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/asset_bundle.h"
#include "core/services/content_file.h"
#include "core/services/database_service.h"
#include "core/services/dio_service.h"
#include "core/services/storage_service.h"
#include "core/services/update_download.h"

#include <QCoro/QCoroSignal>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonObject>
#include <QLockFile>
#include <QLoggingCategory>
#include <QScopeGuard>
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

namespace mirvale {

namespace {
// Parses a decimal integer text within the accepted versions; throws on anything else.
qint64 parseVersion(const QJsonValue &value)
{
    // The version has to arrive as JSON text: "12" is accepted, the bare number 12 is refused.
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

// What an update needs from the answer: where to fetch the file, and the version to store once
// that file is in place.
struct Offer
{
    QString link;
    qint64 version;
};

// The newer database a version-check answer offers, if any; throws on a malformed offer.
std::optional<Offer> readOffer(const HttpResponse &response, qint64 current)
{
    // An answer that is not a 200 with a JSON object holding a link means there is no update and
    // is no error. Only once a link is present does a malformed field throw.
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
    // The same version is no update either: with 5 in place, an offer of 5 or 4 is passed over and
    // 6 is taken.
    if (offered <= current)
        return std::nullopt;
    return Offer{link.toString(), offered};
}

QString versionKey() { return QString::fromLatin1(DatabaseService::kVersionKey); }
QString backupVersionKey() { return QString::fromLatin1(DatabaseService::kBackupVersionKey); }

// Treats a stored number outside 1 to kMaxVersion as if nothing were stored, so callers have a
// single fallback to handle.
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
    // Replaces an existing file at `to`, like the Windows call above. The overload with an error
    // code lets the failure be thrown with both paths in its text.
    std::filesystem::rename(from.toStdU16String(), to.toStdU16String(), error);
    if (error)
        throw std::runtime_error(QStringLiteral("cannot rename %1 to %2: ").arg(from, to).toStdString()
                                 + error.message());
}

std::runtime_error failure(const QString &what) { return std::runtime_error(what.toStdString()); }

// After a co_await: the service may have gone meanwhile.
void requireServiceAlive(const std::weak_ptr<const bool> &alive)
{
    if (alive.expired())
        throw std::runtime_error("the database service was closed during the update");
}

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
        // Without this the QTemporaryFile would delete the file at the end of this constructor;
        // from here on the destructor below is what removes it.
        file.setAutoRemove(false);
        m_path = file.fileName();
    }
    ~PartialFile()
    {
        if (!m_kept)
            QFile::remove(m_path);
    }
    // Two objects with one path would each remove the file, one of them perhaps while the other
    // still needs it.
    PartialFile(const PartialFile &) = delete;
    PartialFile &operator=(const PartialFile &) = delete;

    [[nodiscard]] const QString &path() const { return m_path; }
    // To be called once the file has been renamed away, so that the destructor leaves the old name
    // alone.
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
    // Read again after success and failure alike, since provisioning may have stopped at any step;
    // 0 stands for no stored version. It has to be set before scheduleSearchIndex(), which copies
    // it for the worker.
    m_contentVersion = m_container.read(storageServiceProvider).readInt(versionKey()).value_or(0);
    scheduleSearchIndex();
}

// QTemporaryFile puts random characters in place of XXXXXX. The file lies in the same folder as
// main.db, so moving it into place is a plain rename within one file system.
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
    // Where former versions kept the search index: it is a cache, made again in the cache folder.
    for (const char *name : {"search-index.db", "search-index.db.part"})
        QFile::remove(folder.filePath(QLatin1String(name)));
}

// Puts the file at `path` in main.db's place. With keepBackup the old main.db becomes the backup
// first and is moved back if the second rename fails; the error then still reaches the caller,
// whose PartialFile removes the file that was not used.
void DatabaseService::replaceMain(const QString &path, bool keepBackup) const
{
    const QString main = databasePath();
    // Has to come before the renames: the journals belong to the old main.db, and what they hold
    // must be rolled back while that file still has its name.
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
    ContentFile::stamp(partial.path(), kShippedVersion);
    if (const std::optional<QString> problem = ContentFile::problemWith(partial.path(), ContentFile::Depth::Quick))
        throw failure(QStringLiteral("the shipped database cannot be read: %1").arg(*problem));
    replaceMain(partial.path(), false);
    partial.keep();
}

void DatabaseService::moveAsideIfNotAFile() const
{
    const QString main = databasePath();
    const QFileInfo info(main);
    if (info.isFile() || (!info.exists() && !info.isSymLink()))
        return;
    // Kept, never deleted: whatever the user keeps there is theirs.
    const QString aside =
        main + QStringLiteral(".aside-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    renameFile(main, aside);
    qCWarning(lcProvisioning).noquote()
        << QStringLiteral("%1 is not a file; moved it to %2 and provisioned the content again.").arg(main, aside);
}

std::optional<qint64> DatabaseService::backupVersion() const
{
    const std::optional<qint64> recorded = validVersion(ContentFile::recordedVersion(backupPath()));
    return recorded ? recorded : validVersion(m_container.read(storageServiceProvider).readInt(backupVersionKey()));
}

bool DatabaseService::restoreBackup() const
{
    if (ContentFile::problemWith(backupPath(), ContentFile::Depth::Quick))
        return false;
    const QString main = databasePath();
    ContentFile::settleJournals(main);
    QFile::remove(main);
    renameFile(backupPath(), main);
    return true;
}

QCoro::Task<qint64> DatabaseService::ensureReadableFile(std::optional<qint64> stored)
{
    StorageService &storage = m_container.read(storageServiceProvider);
    const QString main = databasePath();
    moveAsideIfNotAFile();
    // The file's own record outlives settings that were lost or reset.
    const std::optional<qint64> recorded = validVersion(ContentFile::recordedVersion(main));
    const std::optional<qint64> known = recorded ? recorded : stored;
    const std::optional<QString> problem = ContentFile::problemWith(main, ContentFile::Depth::Quick);
    if (!problem && known && *known >= kShippedVersion) {
        // The backup stays until a chapter has been read from this file (contentShown()).
        if (known != stored)
            co_await storage.write(versionKey(), *known);
        co_return *known;
    }
    if (problem && QFileInfo::exists(main))
        qCWarning(lcProvisioning) << "main.db cannot be read:" << *problem;
    if (problem) {
        const std::optional<qint64> previous = backupVersion();
        if (previous && *previous >= kShippedVersion && restoreBackup()) {
            co_await storage.write(versionKey(), *previous);
            co_return *previous;
        }
    }
    installShipped();
    co_await storage.write(versionKey(), kShippedVersion);
    co_return kShippedVersion;
}

void DatabaseService::restoreAfterDamage()
{
    // On the worker: files only. The settings belong to the UI thread.
    const bool fromBackup = restoreBackup();
    if (!fromBackup)
        installShipped();
    const std::optional<qint64> recorded = validVersion(ContentFile::recordedVersion(databasePath()));
    qCWarning(lcProvisioning) << "main.db was damaged; reading" << (fromBackup ? "its backup" : "the shipped file")
                              << "instead";
    const std::weak_ptr<const bool> alive = m_alive;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this, alive, fromBackup, recorded] {
        if (alive.expired())
            return;
        StorageService &storage = m_container.read(storageServiceProvider);
        const std::optional<qint64> fallback =
            fromBackup ? validVersion(storage.readInt(backupVersionKey())) : std::nullopt;
        m_contentVersion = recorded ? *recorded : fallback.value_or(kShippedVersion);
        fireAndForget(storage.write(versionKey(), m_contentVersion),
                      QStringLiteral("Recording the version of the restored content"));
        m_container.read(contextServiceProvider)
            .showToast(m_container.read(localizationProvider).translate(QStringLiteral("Content_restored")));
    });
}

void DatabaseService::contentShown()
{
    if (m_contentShown)
        return;
    m_contentShown = true;
    // The file in use has served a chapter: its predecessor is no longer needed.
    if (QFileInfo(backupPath()).isFile())
        QFile::remove(backupPath());
}

namespace {
void checkLink(const QString &link)
{
    // Only the network: a file:, data: or qrc: link would install a local file without asking anyone.
    const QUrl url(link);
    const QString scheme = url.scheme().toLower();
    const bool loopback = QHostAddress(url.host()).isLoopback() || url.host() == QLatin1String("localhost");
    if (!url.isValid() || url.host().isEmpty()
        || !(scheme == QLatin1String("https") || (scheme == QLatin1String("http") && loopback)))
        throw failure(QStringLiteral("download link %1 is not an https address").arg(link));
}
} // namespace

QString DatabaseService::downloadPath() const { return databasePath() + QStringLiteral(".download"); }

QCoro::Task<qint64> DatabaseService::installDownload(qint64 current, qint64 version)
{
    const QString path = downloadPath();
    if (const std::optional<QString> problem = ContentFile::problemWith(path, ContentFile::Depth::Full)) {
        UpdateDownload::discard(path);
        throw failure(QStringLiteral("the downloaded file is not a content database: %1").arg(*problem));
    }
    StorageService &storage = m_container.read(storageServiceProvider);
    co_await storage.write(backupVersionKey(), current);
    ContentFile::stamp(path, version);
    replaceMain(path, true);
    UpdateDownload::discard(path);
    co_await storage.write(versionKey(), version);
    co_return version;
}

QCoro::Task<qint64> DatabaseService::installCompletedDownload(qint64 current)
{
    const QString path = downloadPath();
    const std::optional<UpdateDownload::Record> record = UpdateDownload::record(path);
    if (!record || record->version <= current) {
        UpdateDownload::discard(path);
        co_return current;
    }
    if (!UpdateDownload::isComplete(path))
        co_return current; // continued once the backend offers it again
    try {
        co_return co_await installDownload(current, record->version);
    } catch (const std::exception &e) {
        qCWarning(lcProvisioning) << "the finished download was not installed:" << e.what();
    }
    co_return current;
}

QCoro::Task<> DatabaseService::provisionAndUpdate()
{
    QDir().mkpath(m_documentsFolder);
    if (m_download && !m_download->isFinished())
        throw std::runtime_error("an update is still downloading");
    // One instance at a time provisions and updates: a second one starts with the file in place. Held
    // until the download ends, also when it goes on after start-up.
    const QString lockPath = databasePath() + QStringLiteral(".lock");
    // A link there is no lock of ours, and the lock must never be written through one: it goes (the file
    // it names is not touched).
    if (QFileInfo(lockPath).isSymLink()) {
        qCWarning(lcProvisioning).noquote()
            << QStringLiteral("%1 is a link, not a lock file; removed it").arg(lockPath);
        if (!QFile::remove(lockPath))
            throw std::runtime_error(QStringLiteral("%1 is a link that cannot be removed").arg(lockPath).toStdString());
    }
    m_updateLock = std::make_unique<QLockFile>(lockPath);
    if (!m_updateLock->tryLock(0)) {
        const QLockFile::LockError error = m_updateLock->error();
        m_updateLock.reset();
        if (error == QLockFile::LockFailedError)
            throw std::runtime_error("another instance is updating the content database");
        const QString why = error == QLockFile::PermissionError
            ? QStringLiteral("the documents folder %1 is not writable").arg(m_documentsFolder)
            : QStringLiteral("%1 cannot be made").arg(lockPath);
        qCWarning(lcProvisioning).noquote() << QStringLiteral("content database not updated: %1").arg(why);
        throw std::runtime_error(why.toStdString());
    }
    bool background = false;
    auto release = qScopeGuard([&] {
        if (!background)
            m_updateLock.reset();
    });
    removeLeftovers();

    StorageService &storage = m_container.read(storageServiceProvider);
    qint64 current = co_await ensureReadableFile(validVersion(storage.readInt(versionKey())));
    current = co_await installCompletedDownload(current);

    const QDeadlineTimer deadline(m_updateDeadline);
    DioService &dio = m_container.read(dioServiceProvider);
    QVariantMap query;
    query.insert(QLatin1String("version"), QString::number(current));
    const auto checkTimeout = std::min(m_versionCheckTimeout, std::chrono::milliseconds(deadline.remainingTime()));
    const HttpResponse response = co_await dio.get(query, checkTimeout);
    const std::optional<Offer> offer = readOffer(response, current);
    if (!offer)
        co_return;
    checkLink(offer->link);

    // Written before any byte is fetched: settings that cannot be written would otherwise have every
    // start download the same file again.
    co_await storage.write(backupVersionKey(), current);

    m_download = std::make_unique<UpdateDownload>(downloadPath(), m_downloadStallTimeout, kMaxDownloadBytes);
    UpdateDownload *download = m_download.get();
    download->start(offer->link, offer->version);
    const std::weak_ptr<const bool> alive = m_alive;
    if (!download->isFinished())
        co_await qCoro(download, &UpdateDownload::finished,
                       std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())));
    requireServiceAlive(alive);
    if (!download->isFinished()) {
        // The reader is not held longer: the file goes on arriving and is installed at the next start.
        qCWarning(lcProvisioning) << "the update goes on downloading after start-up";
        background = true;
        QObject::connect(download, &UpdateDownload::finished, download, [this] { m_updateLock.reset(); });
        co_return;
    }
    if (!download->failure().isEmpty())
        throw failure(QStringLiteral("download of %1 failed: %2").arg(offer->link, download->failure()));
    co_await installDownload(current, offer->version);
}

} // namespace mirvale
