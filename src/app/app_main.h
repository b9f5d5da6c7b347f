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

class WindowManager;

struct AppOptions
{
    std::chrono::milliseconds fixedWait = Loader::kFixedWait; // tests only
    std::vector<Override> overrides;                          // tests only
};

// The application's entry routine on the window the host made. The root page is in place at once;
// the frame follows once the loader is done.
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
    QQuickView *m_view;
    AppOptions m_options;
    std::shared_ptr<WindowManager> m_windowManager;
    std::unique_ptr<Container> m_container;
    bool m_frameStarted = false;
};

} // namespace mirvale
