#include "app_main.h"

#include "core/platform/quick_window_manager.h"
#include "core/presentation/appearance.h"
#include "plugin_registrant.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

void qml_register_types_Mirvale();

namespace mirvale {

namespace {
const QUrl kRootUrl(QString::fromUtf8("qrc:/qt/qml/Mirvale/Root.qml"));
const QUrl kFrameUrl(QString::fromUtf8("qrc:/qt/qml/Mirvale/DesktopApp.qml"));
} // namespace

AppMain::AppMain(QQuickView *view, AppOptions options)
    : m_view(view)
    , m_options(std::move(options))
    , m_windowManager(std::make_shared<QuickWindowManager>(view))
{
    prepareAppearance();
    qml_register_types_Mirvale();
    m_view->engine()->addImportPath(QString::fromUtf8("qrc:/qt/qml"));
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    m_view->setSource(kRootUrl);
}

AppMain::~AppMain() = default;

QCoro::Task<> AppMain::run()
{
    co_await m_windowManager->ensureInitialized();

    WindowOptions windowOptions;
    windowOptions.titleBarHidden = true;
    windowOptions.size = kWindowSize;
    windowOptions.center = true;
    windowOptions.minimumSize = kWindowSize;
    windowOptions.backgroundColor = Qt::transparent;
    windowOptions.skipTaskbar = false;
    WindowManager *wm = m_windowManager.get();
    wm->waitUntilReadyToShow(windowOptions, [wm]() -> QCoro::Task<> {
        co_await wm->show();
        wm->focus();
    });

    std::vector<Override> overrides = m_options.overrides;
    const auto windowManager = m_windowManager;
    overrides.push_back(override(windowManagerProvider, [windowManager](Container &) { return windowManager; }));
    m_container = std::make_unique<Container>(std::move(overrides));

    Loader loader(*m_container, m_options.fixedWait);
    co_await loader.initialize();

    m_container->attachTo(m_view->engine());
    if (QQuickItem *root = m_view->rootObject())
        root->setProperty("frameSource", kFrameUrl);
    m_frameStarted = true;
}

} // namespace mirvale
