#pragma once

#include <QString>

#include <string>
#include <vector>

namespace mirvale::host {

// Where the application lies, as the host hands it to the engine: everything sits in the data folder
// beside the program.
struct EngineProject
{
    QString dataFolder;                      // holds the assets folder "assets" and the application library
    QString applicationLibrary;              // <data>/libapp.so (app.dll on Windows)
    std::vector<std::string> entryArguments; // UTF-8, handed on to the application, which ignores them

    [[nodiscard]] static EngineProject fromDataFolder(const QString &dataFolder);
};

// The folder named "data" beside the program file, wherever the program has been copied to.
[[nodiscard]] QString dataFolderBesideProgram();

// The command-line arguments after the program path, as UTF-8 (on Windows read from the process's
// own command line).
[[nodiscard]] std::vector<std::string> collectEntryArguments();

} // namespace mirvale::host
