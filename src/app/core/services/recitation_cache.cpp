#include "core/services/recitation_cache.h"

#include "core/container/container.h"
#include "core/platform/audio/mp3_decoder.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryFile>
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
    bool done = false; // false when the cache went away first
signals:
    void finished();
};

RecitationFetchError::RecitationFetchError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
{
}

namespace {
// For a coroutine that finds the cache gone when it resumes.
RecitationFetchError closed()
{
    return RecitationFetchError(RecitationFetchError::Kind::Network, QStringLiteral("the cache was closed"));
}
} // namespace

QString RecitationFetchError::messageKey(Kind kind)
{
    switch (kind) {
    case Kind::Missing: return QStringLiteral("Recitation_missing");
    case Kind::NotAudio: return QStringLiteral("Recitation_unplayable");
    case Kind::DiskFull: return QStringLiteral("Recitation_disk_full");
    case Kind::Network: break;
    }
    return QStringLiteral("Server_conn_failed");
}

RecitationCache::RecitationCache(QString folder, std::function<qint64()> limitBytes)
    : m_folder(folder.isEmpty() ? QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                                      .filePath(QStringLiteral("recitation"))
                                : std::move(folder))
    , m_limitBytes(limitBytes ? std::move(limitBytes) : [] { return kDefaultLimitMb * 1024 * 1024; })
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
    const std::weak_ptr<int> alive = m_life;
    const bool whole = co_await decoding;
    if (alive.expired())
        throw closed();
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
        if (!running->done)
            throw closed();
        if (running->error)
            throw *running->error;
        co_return running->local;
    }
    const auto fetching = std::make_shared<RecitationFetch>();
    m_fetches.insert(path, fetching);
    const std::weak_ptr<int> alive = m_life;
    std::optional<RecitationFetchError> error;
    QUrl local;
    try {
        // A link in the cache folder is not the cache's: it is removed, never followed or touched.
        if (QFileInfo(path).isSymLink())
            QFile::remove(path);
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
    if (alive.expired()) {
        emit fetching->finished(); // the others find it not done
        throw closed();
    }
    m_fetches.remove(path);
    fetching->done = true;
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
    // A transfer that stands still this long has failed, like one that broke.
    request.setTransferTimeout(m_transferTimeoutMs);
    QDir().mkpath(m_folder);
    // Streamed to a partial file of its own (never one planted there: it must not exist), and kept in
    // memory as well, up to a verse's largest size, so a full disk still lets it play.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    auto file = std::make_shared<QFile>(partial);
    bool writing = file->open(QIODevice::WriteOnly | QIODevice::NewOnly);
    auto body = std::make_shared<QByteArray>();
    bool tooLarge = false;
    QPointer<QNetworkReply> reply = m_network->get(request);
    m_replies.insert(path, reply);
    const std::weak_ptr<int> alive = m_life;
    const auto take = [reply, file, body, &writing, &tooLarge] {
        const QByteArray chunk = reply->readAll();
        if (body->size() + chunk.size() > kMaxVerseBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        body->append(chunk);
        if (writing && file->write(chunk) != chunk.size())
            writing = false; // the disk is full or gone: the verse goes on in memory
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, &tooLarge] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaxVerseBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    co_await qCoro(reply.data()).waitForFinished();
    const auto cleanUp = [file, partial] {
        file->close();
        QFile::remove(partial);
    };
    if (alive.expired()) {
        cleanUp();
        throw closed();
    }
    m_replies.remove(path);
    if (reply)
        reply->disconnect(); // its handlers hold this frame's locals
    if (!reply) {
        cleanUp();
        throw RecitationFetchError(RecitationFetchError::Kind::Network, QStringLiteral("the transfer was dropped"));
    }
    // Deleted when done; by then its manager, and it with it, may be gone.
    const auto release = qScopeGuard([reply] {
        if (reply)
            reply->deleteLater();
    });
    if (!tooLarge && reply->bytesAvailable() > 0)
        take();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (tooLarge) {
        cleanUp();
        throw RecitationFetchError(RecitationFetchError::Kind::NotAudio,
                                   QStringLiteral("%1 is larger than any verse").arg(remote.fileName()));
    }
    if (status == 404 || status == 410) {
        cleanUp();
        throw RecitationFetchError(RecitationFetchError::Kind::Missing,
                                   QStringLiteral("%1 is not on the server").arg(remote.fileName()));
    }
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        cleanUp();
        throw RecitationFetchError(RecitationFetchError::Kind::Network,
                                   QStringLiteral("%1: %2").arg(remote.fileName(), reply->errorString()));
    }
    bool whole = looksLikeMp3(*body);
    QString why;
    if (whole) {
        // The future is made before it is awaited: GCC 12 destroys a lambda's captures twice when
        // the lambda is a temporary of the co_await expression.
        QFuture<std::pair<bool, QString>> decoding = QtConcurrent::run([body] {
            QString reason;
            const bool decodes = Mp3Decoder::decodesWhole(*body, &reason);
            return std::make_pair(decodes, reason);
        });
        const std::pair<bool, QString> checked = co_await decoding;
        if (alive.expired()) {
            cleanUp();
            throw closed();
        }
        whole = checked.first;
        why = checked.second;
    }
    if (!whole) {
        cleanUp();
        throw RecitationFetchError(RecitationFetchError::Kind::NotAudio,
                                   QStringLiteral("%1 is no MP3 file that plays whole%2")
                                       .arg(remote.fileName(), why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    }
    file->close();
    if (writing && file->flush() && (!QFileInfo::exists(path) || QFile::remove(path)) && QFile::rename(partial, path)) {
        m_checked.insert(path, body->size());
        trim();
        co_return QUrl::fromLocalFile(path);
    }
    QFile::remove(partial);
    co_return keepElsewhere(remote, *body);
}

QUrl RecitationCache::keepElsewhere(const QUrl &remote, const QByteArray &body)
{
    // The cache cannot keep it: the verse plays from a temporary file of its own (unique, made anew,
    // removed once a few later ones have come, or with the cache).
    if (!std::exchange(m_diskFullReported, true) && m_onDiskFull)
        m_onDiskFull();
    auto temporary = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("mirvale-XXXXXX.mp3")));
    if (temporary->open() && temporary->write(body) == body.size() && temporary->flush()) {
        temporary->close();
        QUrl local = QUrl::fromLocalFile(temporary->fileName());
        m_temporaries.push_back(std::move(temporary));
        while (m_temporaries.size() > kTemporariesKept)
            m_temporaries.pop_front();
        return local;
    }
    throw RecitationFetchError(RecitationFetchError::Kind::DiskFull,
                               QStringLiteral("%1 can be kept nowhere").arg(remote.fileName()));
}

void RecitationCache::abort(const QUrl &remote)
{
    if (QPointer<QNetworkReply> reply = m_replies.value(pathOf(remote)))
        reply->abort();
}

bool RecitationCache::isOwnFile(const QString &name)
{
    // Verse files are named by chapter and verse, "002255.mp3"; anything else is not the cache's.
    static const QRegularExpression pattern(QStringLiteral("^\\d{6}\\.mp3$"));
    return pattern.match(name).hasMatch();
}

void RecitationCache::trim()
{
    QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Time); // newest first
    files.removeIf([](const QFileInfo &info) { return !isOwnFile(info.fileName()); });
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
