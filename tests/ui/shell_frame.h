#pragma once

#include "shell_fake_window_manager.h"

#include "core/container/container.h"
#include "core/presentation/appearance.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"
#include "support/coro_test.h"

#include <QDir>
#include <QGuiApplication>
#include <QStyleHints>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

// The frame in a real QQuickView over a container of fakes. Screens of later features are hidden from
// the router, so the frame shows exactly what the shell provides; a test may hand a screen in.
class ShellFrame
{
public:
    using Screens = QHash<QString, QUrl>;

    explicit ShellFrame(QSize size = {1024, 768}, Screens screens = {})
        : windowManager(std::make_shared<FakeWindowManager>())
    {
        const auto wm = windowManager;
        container = std::make_unique<mirvale::Container>(std::vector<mirvale::Override>{
            override(mirvale::windowManagerProvider, [wm](mirvale::Container &) { return wm; }),
            override(mirvale::navigationServiceProvider,
                     [screens](mirvale::Container &) {
                         return std::make_shared<mirvale::NavigationService>(mirvale::AppRouter(shellOnly(screens)));
                     }),
        });
        await(container->read(mirvale::localizationProvider).initialize());
        view = std::make_unique<QQuickView>();
        container->attachTo(view->engine());
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Mirvale/DesktopApp.qml")));
        if (view->status() != QQuickView::Ready)
            qWarning() << view->errors();
        view->show();
    }

    ~ShellFrame()
    {
        view.reset(); // the QML goes before the services it uses
    }

    // The module's own components except the screens and drawer pieces of later features.
    static mirvale::AppRouter::ComponentLocator shellOnly(Screens screens)
    {
        auto module = mirvale::AppRouter::moduleComponentLocator();
        return [module, screens](const QString &type) -> QUrl {
            if (screens.contains(type))
                return screens.value(type);
            static const QStringList later{QStringLiteral("ChapterScreen"), QStringLiteral("RangeNavigatorScreen"),
                                           QStringLiteral("SearchScreen"), QStringLiteral("CustomDrawer"),
                                           QStringLiteral("MoreMenu")};
            return later.contains(type) ? QUrl() : module(type);
        };
    }

    static QUrl testFile(const QString &name)
    {
        return QUrl::fromLocalFile(QDir(QString::fromLocal8Bit(qgetenv("MIRVALE_SOURCE_DIR"))).filePath(QStringLiteral("tests/ui/") + name));
    }

    [[nodiscard]] mirvale::NavigationService &navigation() const
    {
        return container->read(mirvale::navigationServiceProvider);
    }
    [[nodiscard]] QQuickItem *root() const { return view->rootObject(); }

    // The first visible item with this objectName under `from` (the whole frame by default).
    QQuickItem *find(const QString &name, QQuickItem *from = nullptr) const
    {
        QQuickItem *start = from ? from : root();
        if (!start)
            return nullptr;
        std::function<QQuickItem *(QQuickItem *)> walk = [&](QQuickItem *item) -> QQuickItem * {
            if (item->objectName() == name && item->isVisible())
                return item;
            for (QQuickItem *child : item->childItems())
                if (QQuickItem *hit = walk(child))
                    return hit;
            return nullptr;
        };
        return walk(start);
    }

    QList<QQuickItem *> findAll(const QString &name) const
    {
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == name && item->isVisible())
                found << item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(root());
        return found;
    }

    [[nodiscard]] QQuickItem *contentNavigator() const { return find(QStringLiteral("contentNavigator")); }
    // The page on top of the content navigator once no transition runs.
    [[nodiscard]] QQuickItem *topScreen() const
    {
        return contentNavigator()->property("currentItem").value<QQuickItem *>();
    }
    bool waitUntilSettled() const
    {
        return QTest::qWaitFor([this] { return !contentNavigator()->property("busy").toBool(); }, 5000);
    }

    // Waits for the next frame, so that layouts changed since the last one are in place.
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
        // Spaced out so that two clicks in a row are not taken for a double click.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint(),
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    }

    std::shared_ptr<FakeWindowManager> windowManager;
    std::unique_ptr<mirvale::Container> container;
    std::unique_ptr<QQuickView> view;
};
