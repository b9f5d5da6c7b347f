/*
 * Decides whether this process stays the one running copy, by trying a per-user local socket as a
 * client first and as a server second. claim() drives it: a successful connection means another
 * copy is running, otherwise listen() takes the name and onNewConnection() turns the messages of
 * later starts into activationRequested(). Those messages arrive through Qt's event loop, so the
 * loop must run after claim() for a request to be noticed.
 */
#include "single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_DECLARE_LOGGING_CATEGORY(lcHost)

namespace mirvale::host {

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent)
    , m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverNameFor(const QString &userName, const QString &settingsFolder)
{
    // The newline keeps user and folder apart, and cleanPath() makes spellings such as a/b/ and
    // a/b hash alike. The 32 hex digits keep 128 bits of the hash.
    const QByteArray key = userName.toUtf8() + '\n' + QDir::cleanPath(settingsFolder).toUtf8();
    return QStringLiteral("mirvale-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32));
}

QString SingleInstance::serverNameForThisUser()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    // The settings folder lies in the user's home, so it tells users apart even without a name.
    return serverNameFor(user, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

bool SingleInstance::claim()
{
    if (tellRunningCopy())
        return false;
    if (listen())
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Another copy may have started listening meanwhile; otherwise the name is left over from a copy
        // that crashed.
        if (tellRunningCopy())
            return false;
        // On Unix a crashed copy leaves its socket file behind, and listen() keeps failing until
        // that file is removed.
        QLocalServer::removeServer(m_serverName);
        if (listen())
            return true;
    }
    qCWarning(lcHost).noquote()
        << QStringLiteral("cannot watch for later starts (%1); running without").arg(m_server->errorString());
    m_server.reset();
    return true;
}

bool SingleInstance::tellRunningCopy() const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kActivate);
    // waitForBytesWritten() also returns false when nothing is left to write, so an empty buffer
    // counts as sent.
    const bool sent = socket.waitForBytesWritten(kWriteTimeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    qCDebug(lcHost, "another copy is running; %s", sent ? "asked it to come to the front" : "it did not listen");
    return true;
}

bool SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverName))
        return false;
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    qCDebug(lcHost, "listening for later starts");
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto readLine = [this, socket] {
            while (socket->canReadLine()) {
                // readLine() keeps the newline, so the match is with the whole of kActivate.
                if (socket->readLine(64) == kActivate)
                    emit activationRequested();
            }
            // Anything else is not ours to answer; a stuck peer is dropped.
            if (socket->bytesAvailable() > 64)
                socket->abort();
        };
        connect(socket, &QLocalSocket::readyRead, this, readLine);
        // Data that arrived before readyRead was connected gives no new signal, so it is read
        // here.
        readLine();
    }
}

} // namespace mirvale::host
