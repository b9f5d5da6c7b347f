/*
 * Finds a folder closed to other accounts, builds the socket path in it, and judges peers and
 * leftover files by comparing owners with the effective user id. Nothing is cached, so each call
 * asks the system afresh.
 */
#include "instance_channel.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcHost)

namespace mirvale::host::instanceChannel {

namespace {

// A real folder (not a link), this user's, that nobody else may enter.
bool isPrivateFolder(const QString &path)
{
    struct stat info
    {
    };
    // lstat does not follow links, so a symbolic link fails S_ISDIR even when its target would
    // pass; the mode must match exactly, so 0750 is refused.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

std::optional<QString> privateFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    // No runtime folder: one of this user's own in the temporary folder, made with no access for others.
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("mirvale-%1").arg(::geteuid()));
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    // mkdir fails when the folder remains from an earlier run, so this check decides, not its
    // result.
    if (isPrivateFolder(own))
        return own;
    qCWarning(lcHost).noquote() << QStringLiteral("%1 is not a private folder of this user's").arg(own);
    return std::nullopt;
}

} // namespace

std::optional<QString> addressFor(const QString &name)
{
    const std::optional<QString> folder = privateFolder();
    if (!folder)
        return std::nullopt;
    return QDir(*folder).filePath(name);
}

bool peerIsThisUser(qintptr descriptor, bool)
{
#if defined(SO_PEERCRED)
    ucred peer{};
    socklen_t size = sizeof peer;
    // A failed query counts as a stranger.
    return ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(descriptor), &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

bool isOwnLeftover(const QString &address)
{
    struct stat info
    {
    };
    // Whether anyone still listens is not tested here; claim() asks only after failing to connect.
    return ::lstat(QFile::encodeName(address).constData(), &info) == 0 && S_ISSOCK(info.st_mode)
        && info.st_uid == ::geteuid();
}

bool isFree(const QString &address)
{
    struct stat info
    {
    };
    // Only ENOENT means free; another error, such as EACCES, counts as occupied.
    return ::lstat(QFile::encodeName(address).constData(), &info) != 0 && errno == ENOENT;
}

} // namespace mirvale::host::instanceChannel
