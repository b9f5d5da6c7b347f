/*
 * Runs the start-up path against temporary data: the loader with its service steps, plug-in
 * registration, the entry routine that readies the window, and the window manager behind it. Real
 * services are wrapped so that each writes the start and end of its initialisation into a shared
 * journal, and container overrides put the wrapped ones in place of the usual ones. Those
 * overrides also fill the data folder, so they have to be made before a container is built from
 * them. The tests then compare the journal with the expected order and look at the window while
 * the wait is still running and after it.
 */
#include "app_main.h"
#include "core/container/container.h"
#include "core/platform/window_manager.h"
#include "core/services/database_service.h"
#include "core/services/dio_service.h"
#include "core/services/facebook_analytics_service.h"
#include "core/services/localization.h"
#include "core/services/storage_service.h"
#include "loader.h"
#include "plugin_registrant.h"
#include "core/services/asset_bundle.h"
#include "support/coro_test.h"
#include "support/fixture_database.h"
#include "support/http_test_server.h"
#include "support/test_environment.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using namespace mirvale;
using namespace std::chrono_literals;

namespace {

// What the process writes to standard output while it lives.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        // The redirection works on the file descriptor, so it catches whatever the process writes
        // there, through stdio or not. Text still buffered is flushed first, or it would end up in
        // the file as if written during the capture.
        m_file.open();
        std::fflush(stdout);
        m_saved = dup(fileno(stdout));
        dup2(m_file.handle(), fileno(stdout));
    }
    ~StdoutCapture() { restore(); }
    QString text()
    {
        // Ends the capture before reading: restoring flushes the last buffered text into the file.
        // From here on output goes to the real standard output again, including the report of a
        // failed comparison.
        restore();
        QFile written(m_file.fileName());
        return written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString();
    }

private:
    void restore()
    {
        // A negative m_saved means nothing is redirected, so the destructor does nothing after
        // text() has already restored.
        if (m_saved < 0)
            return;
        // Has to come before dup2: flushed later, the captured text would go to the real output
        // and be absent from the file.
        std::fflush(stdout);
        dup2(m_saved, fileno(stdout));
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// Records when each service's initialisation starts and ends.
struct Journal
{
    // Started by the test that measures time; the events themselves carry no times, only their
    // order.
    QElapsedTimer clock;
    QStringList events;
    void note(const QString &what) { events << what; }
};

// Base needs a virtual initialize() returning QCoro::Task<>; the arguments after the journal and
// the name go on to its constructor. The journal is held by plain pointer and must outlive the
// service.
template<class Base>
class Recording : public Base
{
public:
    template<class... Args>
    Recording(Journal *journal, QString name, Args &&...args)
        : Base(std::forward<Args>(args)...)
        , m_journal(journal)
        , m_name(std::move(name))
    {
    }
    QCoro::Task<> initialize() override
    {
        m_journal->note(m_name + QLatin1String(" start"));
        co_await QCoro::sleepFor(20ms); // a slow step must still finish before the next one starts
        co_await Base::initialize();
        // Reached only when the base's step returns normally; a step that throws leaves a start
        // without an end in the journal.
        m_journal->note(m_name + QLatin1String(" end"));
    }

private:
    Journal *m_journal;
    QString m_name;
};

// A data folder with the real translations and a small shipped database.
void prepareDataFolder(const TestEnvironment &env)
{
    // The folder lies in the test's own home, and MIRVALE_SOURCE_DIR has to name the source tree,
    // from which the real zh.json is taken. The data folder is set through a static call, so it
    // holds beyond the container being built.
    const QString data = env.home() + "/appdata";
    QDir().mkpath(data + "/assets/translations");
    QFile::copy(qEnvironmentVariable("MIRVALE_SOURCE_DIR") + "/assets/translations/zh.json",
                data + "/assets/translations/zh.json");
    FixtureDatabase shipped(data + "/assets/databases/main.db");
    shipped.addMinimalContent("shipped");
    AssetBundle::setDataFolder(data);
}

// The factories run after this function has returned, so they capture the paths by value; only the
// journal is shared, by pointer.
std::vector<Override> recordingOverrides(Journal *journal, const TestEnvironment &env, int backendPort)
{
    prepareDataFolder(env);
    const QString settings = env.home() + "/settings.json";
    const QString docs = env.home() + "/Documents";
    const QString backend = QStringLiteral("http://127.0.0.1:%1/api").arg(backendPort);
    return {
        override(localizationProvider,
                 [journal](Container &) { return std::make_shared<Recording<Localization>>(journal, "localization"); }),
        override(storageServiceProvider,
                 [journal, settings](Container &) {
                     return std::make_shared<Recording<StorageService>>(journal, "storage", settings);
                 }),
        override(databaseServiceProvider,
                 [journal, docs](Container &c) {
                     return std::make_shared<Recording<DatabaseService>>(journal, "database", c, docs);
                 }),
        override(facebookAnalyticsServiceProvider,
                 [journal](Container &) {
                     // This client has no native side, so its logging call fails. The journal
                     // still gets "analytics end", because initialize() swallows that failure.
                     return std::make_shared<Recording<FacebookAnalyticsService>>(
                         journal, "analytics", std::make_unique<DesktopAnalyticsClient>());
                 }),
        override(dioServiceProvider, [backend](Container &) { return std::make_shared<DioService>(backend); }),
    };
}

// Every end stands before the next start. Steps run side by side would break this: during the 20
// ms pause a second "start" would be noted before the first "end".
const QStringList kExpectedOrder = {"localization start", "localization end", "storage start",   "storage end",
                                    "database start",     "database end",     "analytics start", "analytics end"};

} // namespace

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void loaderRunsStepsInOrderAfterTheFixedWait()
    {
        // Destroyed in reverse order: the loader and the container go before the journal that the
        // recording services point to.
        TestEnvironment env;
        Journal journal;
        Container container(recordingOverrides(&journal, env, unusedLocalPort()));
        Loader loader(container); // the real 2500 ms wait
        journal.clock.start();
        await(loader.initialize());
        // Only a lower bound is checked, so a slow machine cannot fail the test.
        QVERIFY2(journal.clock.elapsed() >= 2500, qPrintable(QString::number(journal.clock.elapsed())));
        QCOMPARE(journal.events, kExpectedOrder);
        QVERIFY(container.read(localizationProvider).isLoaded());
        // The database step copied the shipped file, so storage was ready before it.
        QCOMPARE(container.read(storageServiceProvider).readInt("mainDBVersion"), std::optional<qint64>(2));
    }

    void analyticsFailureIsLoggedAndSwallowed()
    {
        FacebookAnalyticsService analytics(std::make_unique<DesktopAnalyticsClient>());
        StdoutCapture output;
        await(analytics.initialize()); // must not throw
        // The desktop has no native side for the analytics channel: every start writes this line.
        QCOMPARE(output.text(),
                 QStringLiteral("Failed to initialize Facebook App Events: MissingPluginException(No "
                                "implementation found for method logEvent on channel facebook_app_events)\n"));
        // Called directly, the same event throws, which shows that initialize() is what catches
        // the error.
        QVERIFY_THROWS_EXCEPTION(MissingPluginError, await(analytics.logEvent()));
    }

    // Every plug-in the program registers finds what it needs on this platform.
    void defaultPluginsRegister()
    {
        // registerPlugins reports a failure only as a warning, so without this the test would pass
        // with a plug-in missing. It must be set before the registration runs.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("could not be registered")));
        const std::vector<PluginRegistration> registrations = defaultPluginRegistrations();
        QStringList names;
        for (const PluginRegistration &r : registrations)
            names << r.name;
        QCOMPARE(names, (QStringList{"documents folder", "share", "preferences", "URL opener"}));
        registerPlugins(registrations);
    }

    void failingPluginRegistrationIsReportedAndSkipped()
    {
        QStringList ran;
        // The expected text joins the entry's name, "share", with the exception's message, "no
        // share sheet". The test also fails if this warning never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             "The share plug-in could not be registered: no share sheet. "
                             "The application may not work as expected.");
        registerPlugins({
            {"documents folder", [&] { ran << "documents folder"; }},
            {"share", [&] { throw std::runtime_error("no share sheet"); }},
            {"preferences", [&] { ran << "preferences"; }},
            {"URL opener", [&] { ran << "URL opener"; }},
        });
        // The two entries after the failing one still ran, in their given order.
        QCOMPARE(ran, (QStringList{"documents folder", "preferences", "URL opener"}));
    }

    void entryRoutinePreparesWindowThenStartsFrame()
    {
        TestEnvironment env;
        Journal journal;
        QQuickView view;
        // Deliberately unlike the size expected later, so the size check proves that the run
        // resized the window.
        view.setGeometry(10, 10, 1280, 720);
        AppOptions options;
        // Short enough for a quick test, yet long enough for the checks below that must happen
        // before the frame starts.
        options.fixedWait = 300ms;
        options.overrides = recordingOverrides(&journal, env, unusedLocalPort());
        AppMain app(&view, options);
        bool done = false;
        QCoro::connect(app.run(), &view, [&] { done = true; });
        // The root page is there as soon as the run has begun its wait.
        QVERIFY(view.rootObject());
        auto *frameLoader = view.rootObject()->findChild<QQuickItem *>("frameLoader");
        QVERIFY(frameLoader);
        // The window is prepared and shown alongside the loader, before the frame exists.
        QTRY_VERIFY(view.isVisible());
        // 1024 × 768 where the screen has room for it; the offscreen platform's screen is smaller.
        const QSize fitting = QSize(1024, 768).boundedTo(view.screen()->availableGeometry().size());
        QVERIFY(fitting.width() > 700 && fitting.height() > 500);
        QCOMPARE(view.size(), fitting);
        QCOMPARE(view.minimumSize(), fitting);
        QVERIFY(view.flags().testFlag(Qt::FramelessWindowHint));
        // Kept in the taskbar: a plain top-level window, not a tool window nor a bare widget.
        QCOMPARE(view.flags() & Qt::WindowType_Mask, Qt::WindowFlags(Qt::Window));
        // Opaque in the page colour: a transparent OpenGL window without a compositor shows nothing.
        QCOMPARE(view.color(), QColor::fromRgba(0xFFEEF2F6));
        QVERIFY(!app.frameStarted());
        QCOMPARE(frameLoader->property("status").toInt(), 0); // Loader.Null: no frame yet
        // Meanwhile the reader sees the loading indicator and the window's close button.
        auto *indicator = view.rootObject()->findChild<QQuickItem *>("startupIndicator");
        QVERIFY(indicator && indicator->isVisible() && indicator->property("running").toBool());
        auto *closeButton = view.rootObject()->findChild<QQuickItem *>("startupCloseButton");
        QVERIFY(closeButton && closeButton->isVisible());

        // The 300 ms wait and the four 20 ms pauses fit easily into the default five seconds of
        // QTRY_VERIFY.
        QTRY_VERIFY(done);
        QCOMPARE(journal.events, kExpectedOrder);
        QVERIFY(app.frameStarted());
        QTRY_VERIFY(frameLoader->property("item").value<QQuickItem *>() != nullptr);
        QCOMPARE(Container::of(view.engine()), app.container());
        QVERIFY(!indicator->isVisible());
        QVERIFY(!closeButton->isVisible());
    }

    // The close button of the start-up wait closes the window before the frame is there.
    void closeDuringTheStartupWait()
    {
        TestEnvironment env;
        Journal journal;
        QQuickView view;
        AppOptions options;
        // Far longer than the test runs, so the frame cannot appear by itself before the last
        // check.
        options.fixedWait = 60s;
        options.overrides = recordingOverrides(&journal, env, unusedLocalPort());
        AppMain app(&view, options);
        QCoro::connect(app.run(), &view, [] {});
        QTRY_VERIFY(view.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *closeButton = view.rootObject()->findChild<QQuickItem *>("startupCloseButton");
        QVERIFY(closeButton && closeButton->isVisible());
        // The click is sent to the window, so the button's centre is converted from its own
        // coordinates to those of the scene.
        const QPointF centre = closeButton->mapToScene(QPointF(closeButton->width() / 2, closeButton->height() / 2));
        QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(!view.isVisible());
        QVERIFY(!app.frameStarted());
    }

    void skipTaskbarSwitchesTheWindowType()
    {
        QQuickView view;
        view.setFlag(Qt::FramelessWindowHint);
        AppMain app(&view, {});
        WindowManager &wm = app.windowManager();
        wm.setSkipTaskbar(true);
        // Compared under the mask because Qt::Tool contains the Qt::Window bit; testing that bit
        // alone could not tell the two types apart.
        QCOMPARE(view.flags() & Qt::WindowType_Mask, Qt::WindowFlags(Qt::Tool));
        wm.setSkipTaskbar(false);
        QCOMPARE(view.flags() & Qt::WindowType_Mask, Qt::WindowFlags(Qt::Window));
        QVERIFY(view.flags().testFlag(Qt::FramelessWindowHint)); // hints survive the switch
    }

    void maximiseAndRestoreReachListeners()
    {
        QQuickView view;
        AppMain app(&view, {});
        struct Listener : WindowListener
        {
            QStringList calls;
            void onWindowMaximize() override { calls << "max"; }
            void onWindowUnmaximize() override { calls << "restore"; }
        } listener;
        WindowManager &wm = app.windowManager();
        wm.addListener(&listener);
        view.show();
        // A maximise that does not come from the window manager (e.g. a system shortcut) counts too.
        view.setWindowStates(Qt::WindowMaximized);
        QTRY_COMPARE(listener.calls, QStringList{"max"});
        QVERIFY(wm.isMaximizedNow());
        wm.toggleMaximize();
        QTRY_COMPARE(listener.calls, (QStringList{"max", "restore"}));
        // The listener is destroyed before the app, being declared after it, so it has to be
        // removed while both exist.
        wm.removeListener(&listener);
        wm.maximize();
        QTRY_VERIFY(wm.isMaximizedNow());
        // Checked only once the window is maximised again; a listener still registered would have
        // had a third call, "max".
        QCOMPARE(listener.calls.size(), 2);
    }
};

// The tests open QQuickView windows, so they need a GUI application object, which the guiless main
// would not create.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
