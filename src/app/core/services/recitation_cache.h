#pragma once

#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryFile>
#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

namespace mirvale {

// Why a verse's recitation could not be had.
class RecitationFetchError : public std::runtime_error
{
public:
    enum class Kind {
        Missing,  // the server has no such file
        Network,  // no connection, a broken or stalled transfer, or another server failure
        NotAudio, // what came is no MP3 that plays whole, or far too large for a verse
        DiskFull, // it came, but could be kept nowhere
    };
    RecitationFetchError(Kind kind, const QString &message);
    [[nodiscard]] Kind kind() const { return m_kind; }
    // The key of the text that tells the reader what happened.
    [[nodiscard]] static QString messageKey(Kind kind);

private:
    Kind m_kind;
};

class RecitationFetch;

// Every verse file played is kept in the user's cache folder, so a verse once heard plays without the
// network. The folder is held under a size limit; the least recently played files go first. A file is
// fetched once however many ask for it meanwhile, and kept only when it decodes whole; a kept file is
// decoded again the first time it is asked for in a run, so one damaged on disk is fetched anew.
class RecitationCache
{
public:
    // folder empty: "recitation" in the application's cache folder. limitBytes is asked at each trim.
    explicit RecitationCache(QString folder = {}, std::function<qint64()> limitBytes = {});
    virtual ~RecitationCache();

    // A local file with the recitation at remote: the kept one, or one fetched now. Throws
    // RecitationFetchError. A kept file that does not decode is deleted and fetched again.
    virtual QCoro::Task<QUrl> localCopy(QUrl remote);
    // Deletes the kept copy of remote (a file the player could not decode).
    virtual void forget(const QUrl &remote);
    // Ends the transfer of remote if one is on its way: those waiting for it get a network failure.
    void abort(const QUrl &remote);
    // Called once a run, the first time a verse cannot be kept in the cache folder.
    void setDiskFullReport(std::function<void()> report) { m_onDiskFull = std::move(report); }
    // A transfer that moves no byte for this long fails.
    void setTransferTimeoutMs(int ms) { m_transferTimeoutMs = ms; }
    // No verse is larger: a file above it is refused, never held.
    static constexpr qint64 kMaxVerseBytes = 20 * 1024 * 1024;
    // What the folder may hold until the reader chooses otherwise.
    static constexpr qint64 kDefaultLimitMb = 500;
    // Whether remote is kept.
    [[nodiscard]] virtual bool contains(const QUrl &remote) const;

    [[nodiscard]] QString folder() const { return m_folder; }
    [[nodiscard]] QString pathOf(const QUrl &remote) const;
    // Whether bytes start like an MP3 file (an ID3 tag or an MPEG audio frame).
    [[nodiscard]] static bool looksLikeMp3(const QByteArray &head);
    // Deletes the least recently played files until the folder fits the limit; only verse files,
    // whatever else the folder holds.
    void trim();
    // Whether a file of this name is one the cache keeps.
    [[nodiscard]] static bool isOwnFile(const QString &name);

private:
    [[nodiscard]] bool isValidFile(const QString &path) const;
    // Whether the kept file at path decodes whole (decoded off this thread, once a run per file).
    QCoro::Task<bool> keptFileDecodes(QString path);
    // Fetches remote and keeps it at path; the file's local address.
    QCoro::Task<QUrl> fetch(QUrl remote, QString path);
    // A temporary file with body, for a verse the cache folder cannot take.
    QUrl keepElsewhere(const QUrl &remote, const QByteArray &body);

    static constexpr std::size_t kTemporariesKept = 4;

    QString m_folder;
    std::function<qint64()> m_limitBytes;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QHash<QString, std::shared_ptr<RecitationFetch>> m_fetches; // on their way, by kept path
    QHash<QString, qint64> m_checked;                           // kept files that decoded whole, with their size
    QHash<QString, QPointer<QNetworkReply>> m_replies;          // transfers on their way, by kept path
    std::deque<std::unique_ptr<QTemporaryFile>> m_temporaries;  // verses the folder could not take
    std::function<void()> m_onDiskFull;
    bool m_diskFullReported = false;
    int m_transferTimeoutMs = 15000;
    // Coroutines hold it weakly: one that resumes after the cache is gone touches nothing of it.
    std::shared_ptr<int> m_life = std::make_shared<int>();
};

extern const Provider<RecitationCache> recitationCacheProvider;

} // namespace mirvale
