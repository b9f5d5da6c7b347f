#pragma once

#include "support/coro_test.h"
#include "support/fake_window_manager.h"
#include "support/quick_items.h"
#include "support/test_environment.h"

#include "container_attachment.h"
#include "core/container/container.h"
#include "core/presentation/local_only_network.h"
#include "router.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"

#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStyleHints>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>

// The program's frame in a real QQuickView over a container of the test's choosing, and what every
// window test does with it: find items, wait for frames and page transitions, click. A frame
// subclass says which services are fakes and which components are shown, then calls start().
class QuickFrame
{
public:
    using Components = QHash<QString, QUrl>;

    QuickFrame(const QuickFrame &) = delete;
    QuickFrame &operator=(const QuickFrame &) = delete;

    ~QuickFrame()
    {
        view.reset(); // the QML goes before the services it uses
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        container.reset();
    }

    // A file next to the window tests.
    static QUrl testFile(const QString &name)
    {
        return QUrl::fromLocalFile(
            QDir(qEnvironmentVariable("MIRVALE_SOURCE_DIR")).filePath(QStringLiteral("tests/ui/") + name));
    }

    // The module's components, with these in place of some.
    static mirvale::AppRouter::ComponentLocator with(Components components)
    {
        auto module = mirvale::AppRouter::moduleComponentLocator();
        return [module, components](const QString &type) -> QUrl {
            return components.contains(type) ? components.value(type) : module(type);
        };
    }

    // The frame's own temporary home, for frames that make one.
    [[nodiscard]] QString home() const { return m_home ? m_home->home() : QString(); }

    [[nodiscard]] mirvale::NavigationService &navigation() const
    {
        return container->read(mirvale::navigationServiceProvider);
    }
    [[nodiscard]] QQuickItem *root() const { return view->rootObject(); }

    // The first visible item with this objectName under `from` (the whole window by default, pop-ups
    // included).
    QQuickItem *find(const QString &name, QQuickItem *from = nullptr) const
    {
        return quick_items::first(from ? from : view->contentItem(), name);
    }
    // Every item with this objectName under `from`, the hidden ones too when asked.
    QList<QQuickItem *> findAll(const QString &name, QQuickItem *from = nullptr,
                                quick_items::Visibility which = quick_items::Visibility::Shown) const
    {
        return quick_items::all(from ? from : view->contentItem(), name, which);
    }

    [[nodiscard]] QQuickItem *contentNavigator() const { return find(QStringLiteral("contentNavigator")); }
    // The screen on top of the content navigator once no transition runs.
    [[nodiscard]] QQuickItem *topScreen() const
    {
        return contentNavigator()->property("currentItem").value<QQuickItem *>();
    }
    // The route's page inside the top screen.
    [[nodiscard]] QQuickItem *page() const
    {
        QQuickItem *screen = topScreen();
        return screen ? screen->property("page").value<QQuickItem *>() : nullptr;
    }
    bool waitUntilSettled() const
    {
        return QTest::qWaitFor([this] { return !contentNavigator()->property("busy").toBool(); }, 5000);
    }
    // Opens a route as the only page and waits for its page.
    QQuickItem *open(const QString &route, const QVariant &argument)
    {
        auto ignored = navigation().pushNamedAndRemoveAll(route, argument);
        waitUntilSettled();
        return page();
    }

    // Waits for the next frame, so that layouts changed since the last one are in place.
    void settle() const { quick_items::settle(view.get()); }

    // Scrolls every list around the item so that the item is in the middle of it, as a reader would.
    void reveal(QQuickItem *item) const
    {
        for (QQuickItem *p = item->parentItem(); p; p = p->parentItem()) {
            auto *content = p->property("contentItem").value<QQuickItem *>();
            if (!content || !p->property("contentY").isValid() || !p->property("contentHeight").isValid())
                continue;
            const qreal y = item->mapToItem(content, QPointF(0, 0)).y();
            const qreal top = p->property("originY").toReal() - p->property("topMargin").toReal();
            const qreal bottom = p->property("originY").toReal() + p->property("contentHeight").toReal()
                + p->property("bottomMargin").toReal() - p->height();
            const qreal wanted = y - (p->height() - item->height()) / 2;
            p->setProperty("contentY", std::max(top, std::min(wanted, std::max(top, bottom))));
        }
        settle();
    }

    // A click in the item's middle. An item outside the window is revealed first; cards still growing
    // (their verses arrive late) can push it out again, so until it stays.
    void click(QQuickItem *item) const
    {
        QVERIFY(item);
        settle();
        const QRectF window(QPointF(0, 0), QSizeF(view->size()));
        QPointF centre = middleOf(item);
        for (int attempt = 0; attempt < 10 && !window.contains(centre); ++attempt) {
            reveal(item);
            centre = middleOf(item);
        }
        // Spaced out so that two clicks in a row are not taken for a double click.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint(),
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    }

    // The window shown and active (shortcuts act in the active window only), with no transition running.
    bool waitUntilActive() const
    {
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        view->requestActivate();
        return QTest::qWaitForWindowActive(view.get()) && waitUntilSettled();
    }

    // Opens the top screen's more menu and clicks its entry. The menu grows in as it opens: the entry is
    // clicked once it has stayed put for three looks 50 ms apart (on a loaded machine two looks can fall
    // between the same two frames).
    bool chooseFromMoreMenu(int entry) const
    {
        const QString name = QStringLiteral("moreMenuEntry%1").arg(entry);
        click(find(QStringLiteral("moreMenuButton"), topScreen()));
        qreal lastY = -1;
        int same = 0;
        const bool still = QTest::qWaitFor(
            [&] {
                QQuickItem *item = find(name);
                const qreal y = item ? item->mapToScene(QPointF(0, item->height())).y() : -1;
                same = item && y == lastY ? same + 1 : 0;
                lastY = y;
                settle();
                QTest::qWait(50);
                return same >= 3;
            },
            5000);
        if (!still)
            return false;
        click(find(name));
        return true;
    }

    // Mouse-wheel notches over the item's middle: positive scrolls down.
    void wheel(QQuickItem *over, int notches) const
    {
        const QPointF at = middleOf(over);
        for (int i = 0; i < qAbs(notches); ++i) {
            QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // Spaced in time as a hand turns a wheel: a list takes notches of one instant for none.
            static ulong stamp = 0;
            stamp += 50;
            event.setTimestamp(stamp);
            QGuiApplication::sendEvent(view.get(), &event);
        }
    }

    std::shared_ptr<FakeWindowManager> windowManager = std::make_shared<FakeWindowManager>();
    std::unique_ptr<mirvale::Container> container;
    std::unique_ptr<QQuickView> view;

protected:
    enum class Home { Own, Callers };
    explicit QuickFrame(Home home)
    {
        if (home == Home::Own)
            m_home.emplace();
    }

    // The services, then the window with the program's frame; `prepare` runs in between, with the
    // container ready and no QML yet. The window manager is always the fake; the rest is the subclass's.
    void start(std::vector<mirvale::Override> overrides, mirvale::AppRouter::ComponentLocator locator, QSize size,
               const std::function<void()> &prepare = {})
    {
        const auto wm = windowManager;
        overrides.push_back(override(mirvale::windowManagerProvider, [wm](mirvale::Container &) { return wm; }));
        overrides.push_back(override(mirvale::navigationServiceProvider, [locator](mirvale::Container &) {
            return std::make_shared<mirvale::NavigationService>(mirvale::AppRouter(locator));
        }));
        container = std::make_unique<mirvale::Container>(std::move(overrides));
        await(container->read(mirvale::localizationProvider).initialize());
        if (prepare)
            prepare();
        view = std::make_unique<QQuickView>();
        mirvale::LocalOnlyNetwork::install(*view->engine());
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        mirvale::attachContainer(*container, *view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        view->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Mirvale/DesktopApp.qml")));
        if (view->status() != QQuickView::Ready)
            qWarning() << view->errors();
        view->show();
    }

private:
    static QPointF middleOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    }

    // Removed only after the destructor has let go of the view and the services that use its files.
    std::optional<TestEnvironment> m_home;
};
