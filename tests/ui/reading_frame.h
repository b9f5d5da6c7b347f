#pragma once

#include "shell_fake_window_manager.h"

#include "core/container/container.h"
#include "core/platform/audio_player.h"
#include "core/presentation/appearance.h"
#include "core/services/database_service.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"
#include "core/services/storage_service.h"
#include "support/coro_test.h"
#include "support/fake_audio_player.h"
#include "support/fake_recitation_cache.h"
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

#include <sqlite3.h>

#include <functional>
#include <memory>

// The whole frame in a real QQuickView over the generated content database (a copy in a temporary
// documents folder) with the real repositories. Only the window manager, the audio output and the
// recitation cache are fakes. A test may hand in extra components by type name (the note form, for one).
class ReadingFrame
{
public:
    using Components = QHash<QString, QUrl>;

    explicit ReadingFrame(QSize size = {1024, 768}, Components components = {})
        : windowManager(std::make_shared<FakeWindowManager>())
        , audio(std::make_shared<FakeAudioPlayer>())
    {
        const QString docs = env.home() + QStringLiteral("/Documents");
        QDir().mkpath(docs);
        const QString shipped = QString::fromLocal8Bit(qgetenv("MIRVALE_DATA_DIR")) + QStringLiteral("/assets/databases/main.db");
        if (!QFile::copy(shipped, docs + QStringLiteral("/main.db")))
            qWarning() << "could not copy the content database from" << shipped;
        QFile::setPermissions(docs + QStringLiteral("/main.db"), QFile::ReadOwner | QFile::WriteOwner);
        const auto wm = windowManager;
        const auto player = audio;
        const QString settings = env.home() + QStringLiteral("/settings.json");
        container = std::make_unique<mirvale::Container>(std::vector<mirvale::Override>{
            override(mirvale::windowManagerProvider, [wm](mirvale::Container &) { return wm; }),
            override(mirvale::audioPlayerServiceProvider, [player](mirvale::Container &) { return player; }),
            override(mirvale::recitationCacheProvider,
                     [](mirvale::Container &) { return std::make_shared<FakeRecitationCache>(); }),
            override(mirvale::databaseServiceProvider,
                     [docs](mirvale::Container &c) { return std::make_shared<mirvale::DatabaseService>(c, docs); }),
            override(mirvale::storageServiceProvider,
                     [settings](mirvale::Container &) { return std::make_shared<mirvale::StorageService>(settings); }),
            override(mirvale::navigationServiceProvider,
                     [components](mirvale::Container &) {
                         return std::make_shared<mirvale::NavigationService>(mirvale::AppRouter(with(components)));
                     }),
        });
        await(container->read(mirvale::localizationProvider).initialize());
        await(container->read(mirvale::storageServiceProvider).initialize());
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

    ~ReadingFrame()
    {
        view.reset(); // the QML goes before the services it uses
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static mirvale::AppRouter::ComponentLocator with(Components components)
    {
        auto module = mirvale::AppRouter::moduleComponentLocator();
        return [module, components](const QString &type) -> QUrl {
            return components.contains(type) ? components.value(type) : module(type);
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

    // Every item with this objectName under `from`, visible or not.
    QList<QQuickItem *> findAll(const QString &name, QQuickItem *from = nullptr) const
    {
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == name)
                found << item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(from ? from : root());
        return found;
    }

    [[nodiscard]] QQuickItem *contentNavigator() const { return find(QStringLiteral("contentNavigator")); }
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

    // Waits for the next frame, so that layouts changed since the last one are in place.
    void settle() const
    {
        QSignalSpy swapped(view.get(), &QQuickWindow::frameSwapped);
        view->update();
        swapped.wait(3000);
    }

    // Scrolls every list around the item so that the item is in view, as a reader would.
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

    void click(QQuickItem *item) const
    {
        QVERIFY(item);
        // Cards still growing (their verses arrive late) can push the item out again: reveal until it stays.
        QPointF centre;
        for (int attempt = 0; attempt < 10; ++attempt) {
            reveal(item);
            settle();
            centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (QRectF(QPointF(0, 0), QSizeF(view->size())).contains(centre))
                break;
        }
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre.toPoint(),
                          QGuiApplication::styleHints()->mouseDoubleClickInterval() + 20);
    }

    // Runs SQL on the content file through a connection of its own, as another program would.
    [[nodiscard]] bool execOnContent(const char *sql) const
    {
        const QByteArray path = (env.home() + QStringLiteral("/Documents/main.db")).toUtf8();
        sqlite3 *db = nullptr;
        const bool done = sqlite3_open(path.constData(), &db) == SQLITE_OK && sqlite3_busy_timeout(db, 5000) == SQLITE_OK
                          && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return done;
    }

    // Opens a route as the only page and waits for its page.
    QQuickItem *open(const QString &route, const QVariant &argument)
    {
        auto ignored = navigation().pushNamedAndRemoveAll(route, argument);
        waitUntilSettled();
        return page();
    }

    TestEnvironment env;
    std::shared_ptr<FakeWindowManager> windowManager;
    std::shared_ptr<FakeAudioPlayer> audio;
    std::unique_ptr<mirvale::Container> container;
    std::unique_ptr<QQuickView> view;
};
