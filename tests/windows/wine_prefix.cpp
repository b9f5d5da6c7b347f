/*
 * Drives a Wine prefix by starting Wine's command-line tools as child processes, all of them
 * through runTool, which gives each the prefix's environment and a time limit. Call boot first:
 * the user's folder is looked up on disk at each call, so the paths built on it are real only once
 * wineboot has filled drive_c. The object itself holds nothing but the prefix path.
 */
#include "wine_prefix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

WinePrefix::WinePrefix(QString path)
    : m_path(std::move(path))
{
}

WinePrefix::~WinePrefix()
{
    if (QFileInfo::exists(m_path))
        runTool(QStringLiteral("wineserver"), {QStringLiteral("-k")}, 30000, nullptr);
}

bool WinePrefix::boot(QString *why)
{
    QByteArray output;
    if (runTool(QStringLiteral("wineboot"), {QStringLiteral("-i")}, 180000, &output) != 0) {
        *why = QStringLiteral("wineboot failed: ") + QString::fromLocal8Bit(output);
        return false;
    }
    // wineboot can return while processes of the prefix are still running, so wait for them before
    // changing the user's folders.
    waitForAllProcesses();
    const QString documentsFolder = documents();
    // Removing the link leaves its target, the real home folder, untouched.
    if (QFileInfo(documentsFolder).isSymLink() && !QFile::remove(documentsFolder)) {
        *why = QStringLiteral("cannot replace the Documents link");
        return false;
    }
    if (!QDir().mkpath(documentsFolder)) {
        *why = QStringLiteral("cannot make ") + documentsFolder;
        return false;
    }
    return true;
}

QString WinePrefix::userFolder() const
{
    const QDir users(driveC() + QStringLiteral("/users"));
    // The user's name is not known in advance, so the first folder other than Public is taken;
    // before boot there is none and the result ends in "unknown".
    for (const QString &name : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name != QLatin1String("Public"))
            return users.filePath(name);
    }
    return users.filePath(QStringLiteral("unknown"));
}

QString WinePrefix::startMenuPrograms() const
{
    return userFolder() + QStringLiteral("/AppData/Roaming/Microsoft/Windows/Start Menu/Programs");
}

QString WinePrefix::windowsPath(const QString &unixPath) const
{
    QString relative = QDir(driveC()).relativeFilePath(unixPath);
    return QStringLiteral("C:\\") + relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QProcessEnvironment WinePrefix::environment(const QStringList &extra) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("WINEPREFIX"), m_path);
    environment.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // No offers to download Mono or Gecko: there is no network, and nothing here needs them.
    environment.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    // Inserted last, so these override the values above. Only the first '=' splits: "A=b=c" sets A
    // to "b=c".
    for (const QString &pair : extra)
        environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    return environment;
}

bool WinePrefix::setUserEnvironment(const QStringList &pairs) const
{
    for (const QString &pair : pairs) {
        // /f overwrites an existing value without a prompt. The first failure ends the loop, and
        // pairs already written stay.
        if (run({QStringLiteral("reg"), QStringLiteral("add"), QStringLiteral("HKCU\\Environment"),
                 QStringLiteral("/v"), pair.section(QLatin1Char('='), 0, 0), QStringLiteral("/t"),
                 QStringLiteral("REG_SZ"), QStringLiteral("/d"), pair.section(QLatin1Char('='), 1),
                 QStringLiteral("/f")},
                60000)
            != 0)
            return false;
    }
    return true;
}

int WinePrefix::run(const QStringList &arguments, int timeoutMs, QByteArray *output) const
{
    return runTool(QStringLiteral("wine"), arguments, timeoutMs, output);
}

void WinePrefix::waitForAllProcesses() const
{
    runTool(QStringLiteral("wineserver"), {QStringLiteral("-w")}, 180000, nullptr);
}

int WinePrefix::runTool(const QString &tool, const QStringList &arguments, int timeoutMs, QByteArray *output) const
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(tool, arguments);
    // False also when the tool could not be started; `output` is then left as it was.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    if (output)
        *output = process.readAll();
    // A crashed program has no meaningful exit code, so it too gives -1, though its output has
    // been handed over.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
