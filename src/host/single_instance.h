#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QLocalServer;

namespace mirvale::host {

// One running program per user and settings folder: two copies writing the same settings file roll
// each other's values back. The first start listens on a local socket in a folder only this user can
// write to; a later start tells it to come to the front and then ends. A peer of another user is
// never obeyed nor answered.
class SingleInstance final : public QObject
{
    Q_OBJECT
public:
    // The line a later start sends.
    static constexpr char kActivate[] = "activate\n";

    explicit SingleInstance(QString serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket name for a user and a settings folder: distinct folders (a test's private home, say)
    // never meet; short enough for a Unix socket path and free of path separators.
    [[nodiscard]] static QString serverNameFor(const QString &userName, const QString &settingsFolder);
    // The name for the user running this process and the application's settings folder.
    [[nodiscard]] static QString serverNameForThisUser();

    // True when this process is the one to run (it now listens, or the socket cannot be used at all,
    // which must not keep the program from starting); false when a running copy was told to come to the
    // front and this process should end.
    bool claim();
    // Where the socket is (after claim; empty when no private folder was found).
    [[nodiscard]] QString address() const;

signals:
    // A later start asked the running copy to come to the front.
    void activationRequested();

private:
    enum class Peer { None, Told, Stranger };
    Peer tellRunningCopy() const;
    bool listen();
    void onNewConnection();

    QString m_serverName;
    std::optional<QString> m_address;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace mirvale::host
