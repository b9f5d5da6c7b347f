#pragma once

#include "app_export.h"
#include "core/container/container.h"
#include "loader.h"

#include <QCoro/QCoroTask>
#include <QSize>

#include <chrono>
#include <memory>
#include <vector>

class QQuickView;

namespace mirvale {

class InspectionHook;
class SystemMediaControls;
class WindowManager;

struct AppOptions
{
    std::chrono::milliseconds fixedWait = Loader::kFixedWait; // tests only
    std::vector<Override> overrides;                          // tests only
};

// The application's entry routine on the window the host made. run() makes the root page as soon as
// the loader's wait has begun, before it first suspends; the frame follows once the loader is done.
class MIRVALE_APP_EXPORT AppMain
{
public:
    static constexpr QSize kWindowSize{1024, 768};

    explicit AppMain(QQuickView *view, AppOptions options = {});
    ~AppMain();

    // Completes once the frame has been started.
    QCoro::Task<> run();

    [[nodiscard]] Container *container() const { return m_container.get(); }
    [[nodiscard]] WindowManager &windowManager() const { return *m_windowManager; }
    [[nodiscard]] bool frameStarted() const { return m_frameStarted; }

private:
    void loadRootPage();

    QQuickView *m_view;
    AppOptions m_options;
    std::shared_ptr<WindowManager> m_windowManager;
    std::unique_ptr<Container> m_container;
    std::unique_ptr<InspectionHook> m_inspectionHook;
    std::unique_ptr<SystemMediaControls> m_mediaControls; // goes before the container it reads
    bool m_frameStarted = false;
};

} // namespace mirvale

// Entry of the application library for the host program. The host loads this library from its data
// folder at run time and resolves these two by name, hence the C linkage.
extern "C" {
// Puts the application on the host's window and begins its start-up sequence. `dataFolder` (UTF-8) holds
// "assets/"; the UTF-8 arguments are the host's command-line arguments, handed on but not read. Returns
// null when the interface cannot be loaded; the window's errors() then say why.
MIRVALE_APP_EXPORT mirvale::AppMain *mirvale_app_start(QQuickView *view, const char *dataFolder, int argumentCount,
                                                       const char *const *arguments);
// Ends an application that mirvale_app_start returned; the host calls it before it releases the window.
MIRVALE_APP_EXPORT void mirvale_app_stop(mirvale::AppMain *app);
}
