#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A fresh Wine prefix: a Windows user's machine of its own in a folder, where Windows programs run on
// the test's X display and PulseAudio server. Its processes end with it.
class WinePrefix
{
public:
    explicit WinePrefix(QString path);
    ~WinePrefix();
    WinePrefix(const WinePrefix &) = delete;
    WinePrefix &operator=(const WinePrefix &) = delete;

    // Creates the prefix. Documents becomes a folder of its own, as on Windows (Wine links it to $HOME).
    bool boot(QString *why);

    [[nodiscard]] QString path() const { return m_path; }
    [[nodiscard]] QString driveC() const { return m_path + QStringLiteral("/drive_c"); }
    [[nodiscard]] QString userFolder() const; // drive_c/users/<name>
    [[nodiscard]] QString documents() const { return userFolder() + QStringLiteral("/Documents"); }
    [[nodiscard]] QString localAppData() const { return userFolder() + QStringLiteral("/AppData/Local"); }
    [[nodiscard]] QString startMenuPrograms() const;
    // The Windows name of a file inside drive_c ("C:\…").
    [[nodiscard]] QString windowsPath(const QString &unixPath) const;

    // Sets variables ("NAME=value") for the prefix's Windows user: Wine does not hand every variable of
    // its own environment on (Qt's QT_… ones it drops).
    bool setUserEnvironment(const QStringList &pairs) const;
    // The environment Wine runs in, with `extra` ("NAME=value") on top.
    [[nodiscard]] QProcessEnvironment environment(const QStringList &extra = {}) const;
    // Runs `wine <arguments>` to its end; the program's exit code, -1 when it did not end in time.
    int run(const QStringList &arguments, int timeoutMs, QByteArray *output = nullptr) const;
    // Waits until every process of the prefix has ended (an uninstaller goes on in a copy of itself).
    void waitForAllProcesses() const;

private:
    int runTool(const QString &tool, const QStringList &arguments, int timeoutMs, QByteArray *output) const;

    QString m_path;
};
