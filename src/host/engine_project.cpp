/*
 * Composes the paths of the data folder and application library, without checking that they exist,
 * and gathers the command-line arguments.
 */
#include "engine_project.h"

#include "utf8.h"

#include <QCoreApplication>
#include <QDir>

#if defined(Q_OS_WIN)
#include "win32/win32_host.h"
#endif

namespace mirvale::host {

namespace {
constexpr char kDataFolderName[] = "data";
} // namespace

// Leaves entryArguments empty; they come from collectEntryArguments() and have to be set
// separately.
EngineProject EngineProject::fromDataFolder(const QString &dataFolder)
{
    const QDir data(dataFolder);
    EngineProject project;
    project.dataFolder = dataFolder;
    project.applicationLibrary = data.filePath(QStringLiteral(MIRVALE_APP_LIBRARY_FILE));
    return project;
}

QString dataFolderBesideProgram()
{
    // Needs the QCoreApplication to exist already; the working directory plays no part.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kDataFolderName));
}

std::vector<std::string> collectEntryArguments()
{
#if defined(Q_OS_WIN)
    return win32::collectEntryArguments();
#else
    // commandLine holds bare pointers into these strings, so the list has to live until the
    // conversion to UTF-8 is done.
    const QStringList arguments = QCoreApplication::arguments();
    std::vector<const char16_t *> commandLine;
    commandLine.reserve(arguments.size());
    for (const QString &argument : arguments)
        commandLine.push_back(reinterpret_cast<const char16_t *>(argument.utf16()));
    return entryArgumentsFrom(commandLine);
#endif
}

} // namespace mirvale::host
