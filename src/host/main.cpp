#include "engine_project.h"
#include "host_window.h"
#include "single_instance.h"

#include <QGuiApplication>

#if defined(Q_OS_WIN)
#include "win32/win32_host.h"
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

using namespace mirvale::host;

namespace {
// The main window's title, origin and size; origin and size in 96-DPI units.
const char kTitle[] = "Mirvale";
constexpr WindowRect kPlacement{10, 10, 1280, 720};

int run(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Mirvale"));
    QGuiApplication::setOrganizationName(QStringLiteral("Mirvale"));
    // The main window decides when the program ends.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    // Before the application reads its settings: a second copy would write the same file.
    SingleInstance instance(SingleInstance::serverNameForThisUser());
    if (!instance.claim())
        return 0;

    EngineProject project = EngineProject::fromDataFolder(dataFolderBesideProgram());
    project.entryArguments = collectEntryArguments();

    HostWindow window(project);
    if (!window.open(QString::fromUtf8(kTitle), kPlacement))
        return 1; // the reason is already on stderr
    window.setExitOnClose(true);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window, &HostWindow::activate);
    application.exec();
    window.close();
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
#if defined(__GLIBC__)
    // Before any thread starts: glibc gives every thread that allocates an arena of its own (up to
    // eight per core), and the renderer's threads each kept theirs, mostly free, to the end.
    mallopt(M_ARENA_MAX, 2);
#endif
#if defined(Q_OS_WIN)
    win32::prepareConsole();
    win32::enterApartment();
    const int code = run(argc, argv);
    win32::leaveApartment();
    win32::endProcess(code);
#else
    return run(argc, argv);
#endif
}
