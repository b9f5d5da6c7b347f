#pragma once

#include "../unit/navigation_fakes.h"
#include "shell_fake_window_manager.h"

#include "core/container/container.h"
#include "core/presentation/appearance.h"
#include "core/services/asset_bundle.h"
#include "core/services/database_service.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"
#include "support/coro_test.h"
#include "support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QStyleHints>
#include <QtTest>

#include <functional>
#include <memory>

// The whole frame in a real QQuickView, with the drawer, the more menu and the search screen of the
// program, over the generated content database in a temporary home. Platform services are fakes that
// record calls; the chapter and range screens and the settings sheet are small test pages that show
// what they were opened with.
class NavigationFrame
{
public:
    struct Options
    {
        QSize size{1024, 768};
        // Replaces the repository over the content database.
        std::shared_ptr<mirvale::RangeRepository> rangeRepository;
    };

    NavigationFrame()
        : NavigationFrame(Options{})
    {
    }

    explicit NavigationFrame(Options options)
        : windowManager(std::make_shared<FakeWindowManager>())
        , opener(std::make_shared<FakeUrlOpener>())
        , share(std::make_shared<FakeShareFacility>())
    {
        const QString documents = env.home() + QStringLiteral("/Documents");
        QDir().mkpath(documents);
        QFile::copy(mirvale::AssetBundle::path(QStringLiteral("assets/databases/main.db")), documents + QStringLiteral("/main.db"));
        const auto wm = windowManager;
        const auto o = opener;
        const auto s = share;
        std::vector<mirvale::Override> overrides{
            override(mirvale::windowManagerProvider, [wm](mirvale::Container &) { return wm; }),
            override(mirvale::urlOpenerProvider, [o](mirvale::Container &) { return o; }),
            override(mirvale::shareFacilityProvider, [s](mirvale::Container &) { return s; }),
            override(mirvale::navigationServiceProvider,
                     [](mirvale::Container &) {
                         return std::make_shared<mirvale::NavigationService>(mirvale::AppRouter(locator()));
                     }),
            override(mirvale::databaseServiceProvider,
                     [documents](mirvale::Container &c) {
                         return std::make_shared<mirvale::DatabaseService>(c, documents);
                     }),
        };
        if (options.rangeRepository) {
            const auto repo = options.rangeRepository;
            overrides.push_back(override(mirvale::rangeRepositoryProvider, [repo](mirvale::Container &) { return repo; }));
        }
        container = std::make_unique<mirvale::Container>(std::move(overrides));
        await(container->read(mirvale::localizationProvider).initialize());
        view = std::make_unique<QQuickView>();
        container->attachTo(view->engine());
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(options.size);
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Mirvale/DesktopApp.qml")));
        if (view->status() != QQuickView::Ready)
            qWarning() << view->errors();
        view->show();
    }

    ~NavigationFrame()
    {
        view.reset(); // the QML goes before the services it uses
    }

    static QUrl testFile(const QString &name)
    {
        return QUrl::fromLocalFile(QDir(QString::fromLocal8Bit(qgetenv("MIRVALE_SOURCE_DIR")))
                                       .filePath(QStringLiteral("tests/ui/") + name));
    }

    // The module's components, with test pages for the screens other areas provide.
    static mirvale::AppRouter::ComponentLocator locator()
    {
        auto module = mirvale::AppRouter::moduleComponentLocator();
        return [module](const QString &type) -> QUrl {
            if (type == QLatin1String("ChapterScreen"))
                return testFile(QStringLiteral("navigation_test_chapter_screen.qml"));
            if (type == QLatin1String("RangeNavigatorScreen"))
                return testFile(QStringLiteral("navigation_test_range_screen.qml"));
            if (type == QLatin1String("SettingsBottomSheet"))
                return testFile(QStringLiteral("navigation_test_settings_sheet.qml"));
            return module(type);
        };
    }

    [[nodiscard]] mirvale::NavigationService &navigation() const
    {
        return container->read(mirvale::navigationServiceProvider);
    }
    [[nodiscard]] QQuickItem *root() const { return view->rootObject(); }

    // The first visible item with this objectName under `from` (the whole window by default,
    // pop-ups included).
    QQuickItem *find(const QString &name, QQuickItem *from = nullptr) const
    {
        QQuickItem *start = from ? from : view->contentItem();
        std::function<QQuickItem *(QQuickItem *)> walk = [&](QQuickItem *item) -> QQuickItem * {
            if (item->objectName() == name && item->isVisible())
                return item;
            for (QQuickItem *child : item->childItems())
                if (QQuickItem *hit = walk(child))
                    return hit;
            return nullptr;
        };
        return start ? walk(start) : nullptr;
    }

    [[nodiscard]] QQuickItem *contentNavigator() const { return find(QStringLiteral("contentNavigator")); }
    [[nodiscard]] QQuickItem *topScreen() const
    {
        return contentNavigator()->property("currentItem").value<QQuickItem *>();
    }
    [[nodiscard]] QQuickItem *topPage() const
    {
        QQuickItem *screen = topScreen();
        return screen ? screen->property("page").value<QQuickItem *>() : nullptr;
    }
    bool waitUntilSettled() const
    {
        return QTest::qWaitFor([this] { return !contentNavigator()->property("busy").toBool(); }, 5000);
    }

    void settle() const
    {
        QSignalSpy swapped(view.get(), &QQuickWindow::frameSwapped);
        view->update();
        swapped.wait(3000);
    }

    void click(QQuickItem *item) const
    {
        QVERIFY(item);
        settle();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint(),
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    }

    TestEnvironment env;
    std::shared_ptr<FakeWindowManager> windowManager;
    std::shared_ptr<FakeUrlOpener> opener;
    std::shared_ptr<FakeShareFacility> share;
    std::unique_ptr<mirvale::Container> container;
    std::unique_ptr<QQuickView> view;
};
