// DatabaseService::initialize: first-start copy of the shipped database and update from the backend.
#include "core/container/container.h"
#include "core/services/asset_bundle.h"
#include "core/services/database_service.h"
#include "core/services/dio_service.h"
#include "core/services/storage_service.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

Q_LOGGING_CATEGORY(lcProvisioning, "mirvale.database.provisioning", QtWarningMsg)

namespace mirvale {

namespace {
// Parses a decimal integer text; throws on anything else.
qint64 parseVersion(const QJsonValue &value)
{
    if (!value.isString())
        throw std::runtime_error("\"version\" is not a text");
    bool ok = false;
    const qint64 version = value.toString().toLongLong(&ok, 10);
    if (!ok)
        throw std::runtime_error("\"version\" is not a decimal integer");
    return version;
}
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
}

void DatabaseService::copyShippedDatabase() const
{
    const QByteArray bytes = AssetBundle::load(QString::fromLatin1(kShippedAsset));
    QDir().mkpath(m_documentsFolder);
    QSaveFile file(databasePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(
            QString::fromUtf8("cannot write %1: %2").arg(databasePath(), file.errorString()).toStdString());
}

namespace {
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
} // namespace

QCoro::Task<> DatabaseService::provisionAndUpdate()
{
    StorageService &storage = m_container.read(storageServiceProvider);
    qint64 current = storage.readInt(versionKey(), 1).value();
    if (current < kShippedVersion) {
        copyShippedDatabase();
        co_await storage.write(versionKey(), kShippedVersion);
        current = kShippedVersion;
    }

    DioService &dio = m_container.read(dioServiceProvider);
    QVariantMap query;
    query.insert(QLatin1String("version"), QString::number(current));
    const HttpResponse response = co_await dio.get(query, m_versionCheckTimeout);
    const std::optional<Offer> offer = readOffer(response, current);
    if (!offer)
        co_return;

    co_await download(offer->link);
    replaceWithDownload();
    co_await storage.write(versionKey(), offer->version);
}

void DatabaseService::replaceWithDownload() const
{
    // A file that is not a content database would leave the reader empty: keep the old one.
    if (!SqliteConnection::holdsContentTables(downloadPath())) {
        QFile::remove(downloadPath());
        throw std::runtime_error("the downloaded file is not a content database");
    }
    std::error_code error;
    std::filesystem::rename(downloadPath().toStdU16String(), databasePath().toStdU16String(), error);
    if (error) {
        QFile::remove(downloadPath());
        throw std::runtime_error("cannot replace main.db: " + error.message());
    }
}

QCoro::Task<> DatabaseService::download(QString link)
{
    // A plain client: no base URL, no interceptor.
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(link)};
    request.setTransferTimeout(int(m_downloadStallTimeout.count()));
    std::unique_ptr<QNetworkReply> reply(network.get(request));

    QFile file(downloadPath());
    bool failed = false;
    auto writeAvailable = [&] {
        if (failed)
            return;
        if (!file.isOpen()) {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status < 200 || status > 299) {
                failed = true;
                reply->abort();
                return;
            }
            QDir().mkpath(QFileInfo(file).absolutePath());
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                failed = true;
                reply->abort();
                return;
            }
        }
        const QByteArray chunk = reply->readAll();
        if (file.write(chunk) != chunk.size()) {
            failed = true;
            reply->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), writeAvailable);
    if (!reply->isFinished())
        co_await qCoro(reply.get(), &QNetworkReply::finished);
    if (!failed && reply->error() == QNetworkReply::NoError)
        writeAvailable(); // headers of an empty body, or bytes left after the last readyRead

    const bool ok = !failed && reply->error() == QNetworkReply::NoError && file.isOpen() && file.flush();
    file.close();
    if (!ok) {
        if (file.exists())
            file.remove();
        throw std::runtime_error(
            QString::fromUtf8("download of %1 failed: %2").arg(link, reply->errorString()).toStdString());
    }
}

} // namespace mirvale
