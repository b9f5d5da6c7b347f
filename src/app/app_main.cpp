#include "app_main.h"

#include <QMetaMethod>

#include "container_attachment.h"
#include "core/container/fire_and_forget.h"
#include "core/diagnostics/inspection_hook.h"
#include "core/diagnostics/startup_timing.h"
#include "core/platform/quick_window_manager.h"
#include "features/enterpretations/presentation/components/accessibility/recitation_announcer.h"
#include "features/enterpretations/presentation/media_controls/system_media_controls.h"
#include "core/presentation/appearance.h"
#include "core/presentation/local_only_network.h"
#include "core/services/asset_bundle.h"
#include "frame_preparation.h"
#include "plugin_registrant.h"
#include "themes/light_theme.h"

#include <QMetaMethod>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

namespace mirvale {

namespace {
const QUrl kRootUrl(QString::fromUtf8("qrc:/qt/qml/Mirvale/Root.qml"));
const QUrl kFrameUrl(QString::fromUtf8("qrc:/qt/qml/Mirvale/DesktopApp.qml"));
const char *const kInspectSocketVariable = "MIRVALE_INSPECT_SOCKET";
const char *const kInspectPicturesVariable = "MIRVALE_INSPECT_PICTURES";

void markStage(const char *stage) { StartupTiming::mark(QString::fromLatin1(stage)); }
constexpr const char *kLoaderStarted = "loader started";
constexpr const char *kPreparationDone = "frame prepared";
constexpr const char *kLoaderFinished = "loader finished";
constexpr const char *kFrameBuilt = "frame built";
} // namespace

AppMain::AppMain(QQuickView *view, AppOptions options)
    : m_view(view)
    , m_options(std::move(options))
    , m_windowManager(std::make_shared<QuickWindowManager>(view))
{
    prepareAppearance();
    registerQmlTypes();
    LocalOnlyNetwork::install(*m_view->engine());
    m_view->engine()->addImportPath(QString::fromUtf8("qrc:/qt/qml"));
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
}

AppMain::~AppMain() = default;

void AppMain::loadRootPage()
{
    m_view->setSource(kRootUrl);
    // The start-up wait's close button, through the window manager like every other close.
    if (QQuickItem *root = m_view->rootObject()) {
        const QMetaMethod closeRequested =
            root->metaObject()->method(root->metaObject()->indexOfSignal("closeRequested()"));
        const QMetaMethod close =
            m_windowManager->metaObject()->method(m_windowManager->metaObject()->indexOfMethod("close()"));
        QObject::connect(root, closeRequested, m_windowManager.get(), close);
    }
    // Test and benchmark drivers read the window's items through a local socket; never on otherwise.
    if (const QString socket = qEnvironmentVariable(kInspectSocketVariable); !socket.isEmpty())
        m_inspectionHook = InspectionHook::start(m_view, socket, qEnvironmentVariable(kInspectPicturesVariable));
}

QCoro::Task<> AppMain::run()
{
    co_await m_windowManager->ensureInitialized();

    WindowOptions windowOptions;
    windowOptions.titleBarHidden = true;
    windowOptions.size = kWindowSize;
    windowOptions.center = true;
    windowOptions.minimumSize = kWindowSize;
    // Opaque: with an OpenGL surface and no compositor, a transparent window shows nothing at all.
    windowOptions.backgroundColor = QColor::fromRgba(LightTheme::kPageBackground);
    windowOptions.skipTaskbar = false;
    WindowManager *wm = m_windowManager.get();
    wm->waitUntilReadyToShow(windowOptions, [wm]() -> QCoro::Task<> {
        co_await wm->show();
        wm->focus();
    });

    std::vector<Override> overrides = m_options.overrides;
    overrides.push_back(
        override(windowManagerProvider, [windowManager = m_windowManager](Container &) { return windowManager; }));
    m_container = std::make_unique<Container>(std::move(overrides));

    Loader loader(*m_container, m_options.fixedWait);
    markStage(kLoaderStarted);
    // The interface stays unseen until the loader is done; what it needs apart from the services is
    // readied meanwhile.
    QCoro::Task<> loading = loader.initialize(); // the fixed wait starts here
    // The root page (the wait's cover) is compiled and made within the wait, not before it.
    loadRootPage();
    auto preparation = std::make_unique<FramePreparation>(m_view->engine(), m_view->rootObject(), kFrameUrl);
    markStage(kPreparationDone);
    co_await std::move(loading);
    markStage(kLoaderFinished);

    attachContainer(*m_container, *m_view->engine());
    m_mediaControls = SystemMediaControls::start(*m_container);
    // A screen reader hears which verse is recited from the first recitation on.
    (void)m_container->read(recitationAnnouncerProvider);
    if (QQuickItem *root = m_view->rootObject())
        root->setProperty("frameSource", kFrameUrl);
    markStage(kFrameBuilt);
    preparation.reset();
    m_frameStarted = true;
}

} // namespace mirvale

// The host's way in (see app_main.h): the plug-in registration routine, the root page, then the entry
// routine, which runs on without the host waiting for it.
extern "C" mirvale::AppMain *mirvale_app_start(QQuickView *view, const char *dataFolder, int argumentCount,
                                               const char *const *arguments)
{
    Q_UNUSED(argumentCount);
    Q_UNUSED(arguments); // the application takes no arguments
    if (!view)
        return nullptr;
    if (dataFolder && *dataFolder)
        mirvale::AssetBundle::setDataFolder(QString::fromUtf8(dataFolder));
    mirvale::registerPlugins(mirvale::defaultPluginRegistrations());
    auto app = std::make_unique<mirvale::AppMain>(view);
    // The run makes the root page before it first waits, so it is there (or failed) on return.
    mirvale::fireAndForget(app->run(), QString::fromUtf8("Starting the application"));
    if (!view->rootObject()) {
        // The run under way holds the application; the host ends the process on null.
        (void)app.release();
        return nullptr;
    }
    return app.release();
}

extern "C" void mirvale_app_stop(mirvale::AppMain *app) { delete app; }
