/*
 * Turns the remote address of an MP3 into the URL of a local file, downloading only when the
 * folder has no usable copy. localCopy checks the first bytes of a kept file, fetches when it
 * must, puts the download through the same test, stores it and then trims the folder. There is no
 * index in memory: the folder is the only record, and pathOf ties each address to its file. The
 * modification time serves as the last-played time, renewed on a hit and read by trim to choose
 * what goes first.
 */
#include "core/services/recitation_cache.h"

#include "core/container/container.h"
#include "features/enterpretations/presentation/providers/recitation_options_provider.h"

#include <QCoro/QCoroNetworkReply>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace mirvale {

// The limit is handed over as a callback, so each trim reads the option as it stands then. The
// callback holds the container by reference, so the cache must not outlive it.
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

// Calling an empty std::function throws, so a missing limit is replaced here and trim can call
// m_limitBytes without a check.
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

// Only the last segment of the address's path is used, so that name has to identify the recording
// by itself.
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
    // A frame starts with eleven set bits: a full 0xFF, then the top three bits of the next byte.
    // FF FB passes, as FB & E0 is E0; FF 1B fails, as 1B & E0 is 0. The casts matter where char is
    // signed and 0xFF would read as -1.
    return head.size() >= 2 && quint8(head[0]) == 0xFF && (quint8(head[1]) & 0xE0) == 0xE0;
}

bool RecitationCache::isValidFile(const QString &path) const
{
    // A file that cannot be opened counts as invalid, and so does an empty one, whose read gives
    // no bytes. Four bytes cover both tests in looksLikeMp3.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return looksLikeMp3(file.read(4));
}

void RecitationCache::forget(const QUrl &remote) { QFile::remove(pathOf(remote)); }

// The address is taken by value because the coroutine still needs it after the wait, when a
// caller's temporary would be gone.
QCoro::Task<QUrl> RecitationCache::localCopy(QUrl remote)
{
    if (remote.isLocalFile())
        co_return remote;
    const QString path = pathOf(remote);
    if (QFileInfo::exists(path)) {
        if (isValidFile(path)) {
            // Played now: it is the most recently used.
            QFile file(path);
            // ReadWrite keeps the contents, where WriteOnly would empty the file. If the open
            // fails, the copy is still played and merely keeps its old age.
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
            co_return QUrl::fromLocalFile(path);
        }
        QFile::remove(path); // damaged: fetched again below
    }

    QNetworkRequest request(remote);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Should the reply be destroyed during the wait, the QPointer reads null and the check below
    // raises a Network error instead of touching a dead object.
    QPointer<QNetworkReply> reply = m_network->get(request);
    co_await qCoro(reply.data()).waitForFinished();
    if (!reply)
        throw RecitationFetchError(RecitationFetchError::Kind::Network, QStringLiteral("the transfer was dropped"));
    // Every exit from here on releases the reply. It goes through deleteLater because the
    // coroutine may be resumed from within the reply's own signal.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply.data(),
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    // Without an HTTP answer the attribute is invalid and the status becomes 0, which the range
    // check below reports as Network. 404 and 410 are tested first, since Qt flags them as reply
    // errors too.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 404 || status == 410)
        throw RecitationFetchError(RecitationFetchError::Kind::Missing,
                                   QStringLiteral("%1 is not on the server").arg(remote.fileName()));
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        throw RecitationFetchError(RecitationFetchError::Kind::Network,
                                   QStringLiteral("%1: %2").arg(remote.fileName(), reply->errorString()));
    const QByteArray body = reply->readAll();
    if (!looksLikeMp3(body))
        throw RecitationFetchError(RecitationFetchError::Kind::NotAudio,
                                   QStringLiteral("%1 is no MP3 file").arg(remote.fileName()));

    QDir().mkpath(m_folder);
    // QSaveFile puts the file in place only on commit, so a broken write leaves no half file at
    // path; the check of the first bytes would not notice one.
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
    // Trimming after the commit counts the new file, which is then the newest and stays.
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
        // The entry leaves the list even when its deletion fails, so the loop ends; the total
        // falls only for files really gone. With a limit of 10 and sizes 4, 4, 5 from newest to
        // oldest, the 5 goes and 8 remains.
        const QFileInfo oldest = files.takeLast();
        if (QFile::remove(oldest.filePath()))
            total -= oldest.size();
    }
}

} // namespace mirvale
