#include "core/services/recitation_cache.h"

#include "core/container/container.h"
#include "core/platform/audio/mp3_decoder.h"
#include "features/enterpretations/presentation/providers/recitation_options_provider.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <optional>

namespace mirvale {

// One fetch on its way; those who asked for the same file while it ran wait for finished().
class RecitationFetch : public QObject
{
    Q_OBJECT
public:
    QUrl local;
    std::optional<RecitationFetchError> error;
signals:
    void finished();
};

const Provider<RecitationCache> recitationCacheProvider{
    "recitationCacheProvider", [](Container &c) {
        return std::make_unique<RecitationCache>(QString(),
                                                 [&c] { return c.read(recitationOptionsProvider).cacheLimitBytes(); });
    }};

RecitationFetchError::RecitationFetchError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
{
}

RecitationCache::RecitationCache(QString folder, std::function<qint64()> limitBytes)
    : m_folder(folder.isEmpty() ? QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                                      .filePath(QStringLiteral("recitation"))
                                : std::move(folder))
    , m_limitBytes(limitBytes ? std::move(limitBytes)
                              : [] { return RecitationOptions::kDefaultCacheLimitMb * 1024 * 1024; })
    , m_network(std::make_unique<QNetworkAccessManager>())
{
}

RecitationCache::~RecitationCache() = default;

QString RecitationCache::pathOf(const QUrl &remote) const
{
    // The file keeps the address's own name (chapter and verse), so a folder listing reads plainly.
    return QDir(m_folder).filePath(remote.fileName());
}

bool RecitationCache::contains(const QUrl &remote) const { return isValidFile(pathOf(remote)); }

bool RecitationCache::looksLikeMp3(const QByteArray &head)
{
    if (head.startsWith("ID3"))
        return true;
    return head.size() >= 2 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0;
}

bool RecitationCache::isValidFile(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return looksLikeMp3(file.read(4));
}

void RecitationCache::forget(const QUrl &remote)
{
    m_checked.remove(pathOf(remote));
    QFile::remove(pathOf(remote));
}

QCoro::Task<bool> RecitationCache::keptFileDecodes(QString path)
{
    const qint64 size = QFileInfo(path).size();
    if (m_checked.value(path, -1) == size)
        co_return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        co_return false;
    const QByteArray bytes = file.readAll();
    QFuture<bool> decoding = QtConcurrent::run([bytes] { return Mp3Decoder::decodesWhole(bytes); });
    const bool whole = co_await decoding;
    if (whole)
        m_checked.insert(path, size);
    co_return whole;
}

QCoro::Task<QUrl> RecitationCache::localCopy(QUrl remote)
{
    if (remote.isLocalFile())
        co_return remote;
    const QString path = pathOf(remote);
    // Asked for while on its way: the same fetch serves both.
    if (const std::shared_ptr<RecitationFetch> running = m_fetches.value(path)) {
        co_await qCoro(running.get(), &RecitationFetch::finished);
        if (running->error)
            throw *running->error;
        co_return running->local;
    }
    const auto fetching = std::make_shared<RecitationFetch>();
    m_fetches.insert(path, fetching);
    std::optional<RecitationFetchError> error;
    QUrl local;
    try {
        bool kept = QFileInfo::exists(path) && isValidFile(path);
        if (kept)
            kept = co_await keptFileDecodes(path);
        if (kept) {
            // Played now: it is the most recently used.
            QFile file(path);
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
            local = QUrl::fromLocalFile(path);
        } else {
            QFile::remove(path); // damaged or never kept: fetched below
            m_checked.remove(path);
            local = co_await fetch(remote, path);
        }
    } catch (const RecitationFetchError &e) {
        error = e;
    }
    m_fetches.remove(path);
    fetching->local = local;
    fetching->error = error;
    emit fetching->finished(); // the others waiting go on with the same result
    if (error)
        throw *error;
    co_return local;
}

QCoro::Task<QUrl> RecitationCache::fetch(QUrl remote, QString path)
{
    QNetworkRequest request(remote);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QPointer<QNetworkReply> reply = m_network->get(request);
    co_await qCoro(reply.data()).waitForFinished();
    if (!reply)
        throw RecitationFetchError(RecitationFetchError::Kind::Network, QStringLiteral("the transfer was dropped"));
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply.data(),
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 404 || status == 410)
        throw RecitationFetchError(RecitationFetchError::Kind::Missing,
                                   QStringLiteral("%1 is not on the server").arg(remote.fileName()));
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        throw RecitationFetchError(RecitationFetchError::Kind::Network,
                                   QStringLiteral("%1: %2").arg(remote.fileName(), reply->errorString()));
    const QByteArray body = reply->readAll();
    bool whole = looksLikeMp3(body);
    QString why;
    if (whole) {
        // The future is made before it is awaited: GCC 12 destroys a lambda's captures twice when
        // the lambda is a temporary of the co_await expression.
        QFuture<std::pair<bool, QString>> decoding = QtConcurrent::run([body] {
            QString reason;
            const bool decodes = Mp3Decoder::decodesWhole(body, &reason);
            return std::make_pair(decodes, reason);
        });
        const std::pair<bool, QString> checked = co_await decoding;
        whole = checked.first;
        why = checked.second;
    }
    if (!whole)
        throw RecitationFetchError(RecitationFetchError::Kind::NotAudio,
                                   QStringLiteral("%1 is no MP3 file that plays whole%2")
                                       .arg(remote.fileName(), why.isEmpty() ? QString() : QStringLiteral(": ") + why));

    QDir().mkpath(m_folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        // A full or read-only disk must not keep the verse from playing: play it from a temporary file.
        const QString fallback = QDir::temp().filePath(QStringLiteral("mirvale-") + remote.fileName());
        QFile temporary(fallback);
        if (temporary.open(QIODevice::WriteOnly) && temporary.write(body) == body.size())
            co_return QUrl::fromLocalFile(fallback);
        throw RecitationFetchError(RecitationFetchError::Kind::Network,
                                   QStringLiteral("cannot keep %1: %2").arg(remote.fileName(), file.errorString()));
    }
    m_checked.insert(path, body.size());
    trim();
    co_return QUrl::fromLocalFile(path);
}

void RecitationCache::trim()
{
    QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files, QDir::Time); // newest first
    const qint64 limit = m_limitBytes();
    qint64 total = 0;
    for (const QFileInfo &info : files)
        total += info.size();
    // The newest file (the one about to play) is never removed.
    while (total > limit && files.size() > 1) {
        const QFileInfo oldest = files.takeLast();
        if (QFile::remove(oldest.filePath()))
            total -= oldest.size();
    }
}

} // namespace mirvale

#include "recitation_cache.moc"
