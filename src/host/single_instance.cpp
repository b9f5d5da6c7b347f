#include "single_instance.h"

#include "instance_channel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTimer>

Q_DECLARE_LOGGING_CATEGORY(lcHost)

namespace mirvale::host {

namespace {
constexpr int kConnectTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 1000;
// A later start says its line at once; a peer that says nothing is not one.
constexpr int kIdlePeerMs = 1000;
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

QString SingleInstance::address() const { return m_address.value_or(QString()); }

bool SingleInstance::claim()
{
    m_address = instanceChannel::addressFor(m_serverName);
    if (!m_address) {
        qCWarning(lcHost, "no private folder for the socket that watches for later starts; running without");
        return true;
    }
    switch (tellRunningCopy()) {
    case Peer::Told: return false;
    case Peer::Stranger: return true;
    case Peer::None: break;
    }
    // Listening would put the socket in the place of whatever stands there.
    if (!instanceChannel::isFree(*m_address) && !instanceChannel::isOwnLeftover(*m_address)) {
        qCWarning(lcHost).noquote() << QStringLiteral("%1 is not a socket of ours; running without").arg(*m_address);
        return true;
    }
    if (listen())
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Another copy may have started listening meanwhile; otherwise the name is left over from a copy
        // that crashed. Only such a socket is removed: a file, a folder or another user's socket stays.
        switch (tellRunningCopy()) {
        case Peer::Told: return false;
        case Peer::Stranger: return true;
        case Peer::None: break;
        }
        if (instanceChannel::isOwnLeftover(*m_address)) {
            QLocalServer::removeServer(*m_address);
            if (listen())
                return true;
        }
    }
    qCWarning(lcHost).noquote()
        << QStringLiteral("cannot watch for later starts (%1); running without").arg(m_server->errorString());
    m_server.reset();
    return true;
}

SingleInstance::Peer SingleInstance::tellRunningCopy() const
{
    QLocalSocket socket;
    socket.connectToServer(*m_address);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return Peer::None;
    if (!instanceChannel::peerIsThisUser(socket.socketDescriptor(), false)) {
        // Someone else listens where our copy would: never a reason not to start.
        qCWarning(lcHost).noquote() << QStringLiteral("%1 is held by another user; running without").arg(*m_address);
        socket.abort();
        return Peer::Stranger;
    }
    socket.write(kActivate);
    const bool sent = socket.waitForBytesWritten(kWriteTimeoutMs) || socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    qCDebug(lcHost, "another copy is running; %s", sent ? "asked it to come to the front" : "it did not listen");
    return Peer::Told;
}

bool SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(*m_address))
        return false;
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    qCDebug(lcHost, "listening for later starts");
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!instanceChannel::peerIsThisUser(socket->socketDescriptor(), true)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QTimer::singleShot(kIdlePeerMs, socket, [socket] { socket->abort(); });
        const auto readLine = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine(64) == kActivate)
                    emit activationRequested();
            }
            // Anything else is not ours to answer; a stuck peer is dropped.
            if (socket->bytesAvailable() > 64)
                socket->abort();
        };
        connect(socket, &QLocalSocket::readyRead, this, readLine);
        readLine();
    }
}

} // namespace mirvale::host
