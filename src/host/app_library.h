#pragma once

#include <QLibrary>
#include <QString>

class QQuickView;

namespace mirvale {
class AppMain;
}

namespace mirvale::host {

// The application library's entry, resolved by name when the library is loaded from the data folder
// (declared with C linkage in src/app/app_main.h; a unit test checks that the two agree).
using AppStartEntry = mirvale::AppMain *(*)(QQuickView *view, const char *dataFolder, int argumentCount,
                                            const char *const *arguments);
using AppStopEntry = void (*)(mirvale::AppMain *app);
inline constexpr char kAppStartEntryName[] = "mirvale_app_start";
inline constexpr char kAppStopEntryName[] = "mirvale_app_stop";

// The application library, loaded at run time so that a missing or broken one is a clear error rather
// than a program the system refuses to start. It stays loaded until the process ends: the engine keeps
// the QML types and resources it registered.
class AppLibrary
{
public:
    // False with errorString() set when the file is missing, cannot be loaded or lacks an entry.
    bool load(const QString &path);

    [[nodiscard]] AppStartEntry start() const { return m_start; }
    [[nodiscard]] AppStopEntry stop() const { return m_stop; }
    [[nodiscard]] QString errorString() const { return m_error; }

private:
    QLibrary m_library;
    AppStartEntry m_start = nullptr;
    AppStopEntry m_stop = nullptr;
    QString m_error;
};

} // namespace mirvale::host
