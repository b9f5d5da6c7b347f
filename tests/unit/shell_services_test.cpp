/*
 * Drives navigation, toasts, the app bar search, the keyboard shortcut texts, window resizing and
 * the window buttons without loading real pages or opening a real window. A FakeNavigator mounted
 * on a NavigationService receives its push, replace and pop signals and keeps them as short call
 * texts and route maps, which the tests compare with the service's own depth and route names. The
 * search tests go through a Container whose overrides put in a fake window manager and a router
 * that accepts any page type. Order matters throughout: a navigator has to be mounted before a
 * page is pushed, and the localization has to be initialized before translated texts are compared.
 */
#include "support/fake_window_manager.h"
#include "core/container/container.h"
#include "core/platform/window_resize.h"
#include "core/presentation/components/app_bar_search.h"
#include "core/presentation/components/keyboard_shortcuts.h"
#include "core/presentation/components/window_buttons_state.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"
#include "support/coro_test.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

using namespace mirvale;

namespace {

// Stands in for a QML navigator: records what the service asks it to show.
class FakeNavigator : public QQuickItem
{
    Q_OBJECT
public:
    // Holds the route maps of pushes and replacements but not of pops, so last() is the most
    // recently opened page even after that page has been closed.
    QList<QVariantMap> pushed;
    // One text per request, in order, such as "push /range". It also counts requests, so an
    // unchanged size proves that nothing was asked of the navigator.
    QStringList calls;

    // Connects before attaching because the service asks for the first page while it is being
    // attached. With the two steps swapped, the "push /" that the tests expect in calls would be
    // missed.
    void mountAsContent(NavigationService &nav)
    {
        follow(nav);
        nav.attachContentNavigator(this);
    }
    // Uses the same order as the content side, so a request made during attaching would be seen.
    // None is expected here: the root starts at depth 1 with its calls still empty.
    void mountAsRoot(NavigationService &nav)
    {
        follow(nav);
        nav.attachRootNavigator(this);
    }

private:
    // Passing this as the context object ties the connections to the navigator's life, so Qt drops
    // them when it is deleted and the lambdas can't run on a dead object.
    void follow(NavigationService &nav)
    {
        connect(&nav, &NavigationService::pushRequested, this,
                [this](QQuickItem *to, const QVariantMap &route) { record(to, QStringLiteral("push"), route); });
        connect(&nav, &NavigationService::replaceAllRequested, this,
                [this](QQuickItem *to, const QVariantMap &route) { record(to, QStringLiteral("replaceAll"), route); });
        connect(&nav, &NavigationService::popRequested, this,
                [this](QQuickItem *to, const QVariantMap &route) { record(to, QStringLiteral("pop"), route); });
    }
    void record(QQuickItem *to, const QString &what, const QVariantMap &route)
    {
        // A content and a root navigator can follow the same service, and both then hear each
        // signal. The target sent with it decides whose request it is; without this check a sheet
        // would also be recorded by the content navigator.
        if (to != this)
            return;
        // A route without a name gives an empty text, so a pop is recorded as "pop " with the
        // space still at its end. The expected lists in the tests must keep that space.
        calls << what + QLatin1Char(' ') + route.value(QStringLiteral("name")).toString();
        if (what != QLatin1String("pop"))
            pushed << route;
    }
};

// Every route resolves to a page; only the undefined page differs.
AppRouter anyScreenRouter()
{
    // The page type goes straight into the address: "X" becomes qrc:/screens/X.qml. No such
    // resource has to exist, as the fake navigator records the route and loads nothing.
    return AppRouter(
        [](const QString &type) { return QUrl(QStringLiteral("qrc:/screens/") + type + QStringLiteral(".qml")); });
}

// The overrides hold the window manager by shared pointer, so the test and its container work on
// the same object and it lives as long as either needs it. The navigation service is made inside
// the container, so the test must read it from there to reach the one the search uses.
std::vector<Override> fakes(std::shared_ptr<FakeWindowManager> wm)
{
    return {
        override(windowManagerProvider, [wm](Container &) { return wm; }),
        override(navigationServiceProvider,
                 [](Container &) { return std::make_shared<NavigationService>(anyScreenRouter()); }),
    };
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The class has no fields: each test builds its own services, so the tests
// don't depend on the order they run in.
class ShellServicesTest : public QObject
{
    Q_OBJECT
private slots:
    // The shortcuts sheet's texts: the singleton is made while the frame is prepared, before the
    // engine has its container, and still shows each action in words, never its text key.
    void shortcutTextsWhenMadeBeforeTheContainer()
    {
        QQmlEngine engine;
        // Made by the engine, as the frame's QML makes it, before the container is attached.
        QQmlComponent component(&engine);
        // The keys property is evaluated during creation and so forces the singleton into being at
        // that moment. rows() is a function, so its entries are read when the test calls it, after
        // the container is attached.
        component.setData("import QtQml\nimport Mirvale\nQtObject {\n"
                          "    property var keys: KeyboardShortcuts.sequences(\"search\")\n"
                          "    function rows() { return KeyboardShortcuts.entries }\n}",
                          QUrl());
        std::unique_ptr<QObject> user(component.create());
        QVERIFY2(user, qPrintable(component.errorString()));
        Container container;
        // The texts must be loaded before the rows are read, since the comparison below is against
        // translated words.
        await(container.read(localizationProvider).initialize());
        container.attachTo(&engine);
        QVariant rows;
        // A QML function without type annotations is exposed with a QVariant result, which is why
        // the return argument is a QVariant and is turned into a list afterwards.
        QVERIFY(QMetaObject::invokeMethod(user.get(), "rows", Q_RETURN_ARG(QVariant, rows)));
        const QVariantList entries = rows.toList();
        QCOMPARE(entries.size(), KeyboardShortcuts::all().size());
        for (int i = 0; i < entries.size(); ++i) {
            const QString key = QString::fromLatin1(KeyboardShortcuts::all()[i].descriptionKey);
            const QString shown = entries[i].toMap().value("description").toString();
            // Needed beside the comparison that follows: if a text were missing and translate()
            // gave the key back, both sides would be equal and the comparison alone would pass.
            // The key is the failure message, so it names the faulty entry.
            QVERIFY2(shown != key && !shown.isEmpty(), qPrintable(key));
            QCOMPARE(shown, container.read(localizationProvider).translate(key));
        }
    }

    // Checks the same rule at both ends of a navigator's life, before one is mounted and after it
    // is deleted. Sheets need the root navigator, pages the content one.
    void operationsNeedMountedNavigators()
    {
        NavigationService nav(anyScreenRouter());
        // The error has to leave the call itself. The returned task is never awaited here, so an
        // error held inside it would go unnoticed.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, (void)nav.pushNamed(QStringLiteral("/range"), 1));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, (void)nav.pushNamedAndRemoveAll(QStringLiteral("/"), {}));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, nav.pop());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, (void)nav.showSheet(QUrl(QStringLiteral("qrc:/a.qml"))));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, nav.popBottomSheet());

        // A navigator that is destroyed with its frame is no longer used.
        auto *content = new FakeNavigator;
        auto *root = new FakeNavigator;
        content->mountAsContent(nav);
        root->mountAsRoot(nav);
        QVERIFY(nav.contentNavigator());
        delete content;
        delete root;
        // Nothing was detached by hand: the service has to notice the deletion itself and answer
        // null, not a dangling pointer.
        QVERIFY(!nav.contentNavigator());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, (void)nav.pushNamed(QStringLiteral("/range"), 1));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, (void)nav.showSheet(QUrl(QStringLiteral("qrc:/a.qml"))));
    }

    // Attaching alone puts "/" on the stack, with no call from the test. As the bottom page it has
    // nothing to go back to, so its route says canPop is false.
    void mountingOpensTheFirstPageWithoutBackArrow()
    {
        NavigationService nav(anyScreenRouter());
        FakeNavigator content;
        content.mountAsContent(nav);
        QCOMPARE(content.calls, QStringList{QStringLiteral("push /")});
        QCOMPARE(content.pushed.first().value(QStringLiteral("canPop")).toBool(), false);
        // No argument was given for the first page, so the 1 is the chapter number the router
        // fills in by itself.
        QCOMPARE(content.pushed.first()
                     .value(QStringLiteral("pageProperties"))
                     .toMap()
                     .value(QStringLiteral("chapterNumber")),
                 QVariant(1));
        QCOMPARE(nav.depth(), 1);
        QVERIFY(!nav.canPop());
        // With a navigator mounted, a pop that may not remove anything returns false and sends no
        // signal. The exception is kept for a missing navigator.
        QVERIFY(!nav.pop()); // the only page stays
        QCOMPARE(content.calls.size(), 1);
    }

    // Each push returns a task that ends when its own page is popped. Pages leave in reverse
    // order, so the later task ends first although both were waiting.
    void pushAndPopCompleteWithTheReturnedValue()
    {
        NavigationService nav(anyScreenRouter());
        FakeNavigator content;
        content.mountAsContent(nav);
        auto range = nav.pushNamed(QStringLiteral("/range"), 12);
        // True because "/" lies beneath this page; the same field was false for the page opened by
        // mounting.
        QCOMPARE(content.pushed.last().value(QStringLiteral("canPop")).toBool(), true);
        QCOMPARE(content.pushed.last().value(QStringLiteral("kind")).toString(), QStringLiteral("standard"));
        auto search = nav.pushNamed(QStringLiteral("/search"), QStringLiteral("x"));
        QCOMPARE(content.pushed.last().value(QStringLiteral("kind")).toString(), QStringLiteral("fullScreenDialog"));
        QCOMPARE(nav.routeNames(), (QStringList{"/", "/range", "/search"}));
        QVERIFY(!range.isReady());
        QVERIFY(!search.isReady());

        // The value belongs to the page on top, /search. The task of /range below it must not
        // receive it and stays unfinished.
        QVERIFY(nav.pop(QStringLiteral("picked")));
        QCOMPARE(await(std::move(search)), QVariant(QStringLiteral("picked")));
        QVERIFY(!range.isReady());
        QVERIFY(nav.pop());
        // A pop without a value still completes the task, with an invalid QVariant, so callers
        // must be ready for an empty result.
        QCOMPARE(await(std::move(range)), QVariant());
        QCOMPARE(content.calls, (QStringList{"push /", "push /range", "push /search", "pop ", "pop "}));
        QCOMPARE(nav.depth(), 1);
    }

    // The new page is the only one and shows no back arrow; every removed page's route completes.
    void pushNamedAndRemoveAllLeavesOnePage()
    {
        NavigationService nav(anyScreenRouter());
        FakeNavigator content;
        content.mountAsContent(nav);
        auto a = nav.pushNamed(QStringLiteral("/range"), 1);
        auto b = nav.pushNamed(QStringLiteral("/range"), 2);
        // Made after the two pushes so that it counts the replacement alone. Three pages leave
        // ("/" and two /range) and one arrives, yet a single change is expected.
        QSignalSpy changed(&nav, &NavigationService::contentStackChanged);
        auto c = nav.pushNamedAndRemoveAll(QStringLiteral("/chapter"), 3);
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(nav.routeNames(), QStringList{QStringLiteral("/chapter")});
        QCOMPARE(content.calls.last(), QStringLiteral("replaceAll /chapter"));
        QCOMPARE(content.pushed.last().value(QStringLiteral("canPop")).toBool(), false);
        QCOMPARE(content.pushed.last().value(QStringLiteral("kind")).toString(), QStringLiteral("noTransition"));
        QCOMPARE(changed.count(), 1);
        // The callers of the removed pages get an empty result and are not left waiting forever.
        // The task of the new page stays open, because that page is still on the stack.
        QCOMPARE(await(std::move(a)), QVariant());
        QCOMPARE(await(std::move(b)), QVariant());
        QVERIFY(!c.isReady());
        QVERIFY(!nav.pop());
    }

    // A route that is completed while nobody is awaiting it yet still hands its value over.
    void completionBeforeAwaitIsKept()
    {
        NavigationService nav(anyScreenRouter());
        FakeNavigator content;
        content.mountAsContent(nav);
        auto task = nav.pushNamed(QStringLiteral("/range"), 4);
        // The page is gone before the task is awaited, and no later event would finish it. The 42
        // therefore has to be stored with the task.
        nav.pop(42);
        QCOMPARE(await(std::move(task)), QVariant(42));
    }

    void wrongArgumentThrowsAndChangesNothing()
    {
        NavigationService nav(anyScreenRouter());
        FakeNavigator content;
        content.mountAsContent(nav);
        // /chapter takes a number, and the text "2" is refused and not converted. The check has to
        // come before the stack is touched: depth and calls still show just the page from
        // mounting.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 (void)nav.pushNamed(QStringLiteral("/chapter"), QStringLiteral("2")));
        QCOMPARE(nav.depth(), 1);
        QCOMPARE(content.calls.size(), 1);
    }

    // Sheets lie above the master page, which already counts as depth 1. Two open sheets are
    // closed from the top down, each completing its own task.
    void sheetsOnTheRootNavigator()
    {
        NavigationService nav(anyScreenRouter());
        FakeNavigator root;
        root.mountAsRoot(nav);
        QCOMPARE(nav.rootDepth(), 1);
        nav.popBottomSheet(); // nothing open: the master page stays
        QCOMPARE(nav.rootDepth(), 1);
        QVERIFY(root.calls.isEmpty());

        const QUrl sheet(QStringLiteral("qrc:/sheets/About.qml"));
        // The first option, false, has to arrive in the route as barrierDismissible, and the map
        // given with the sheet as its pageProperties.
        auto about =
            nav.showSheet(sheet, {{QStringLiteral("title"), QStringLiteral("t")}}, SheetOptions{false, Qt::red});
        QCOMPARE(nav.rootDepth(), 2);
        QCOMPARE(root.pushed.last().value(QStringLiteral("pageUrl")).toUrl(), sheet);
        QCOMPARE(root.pushed.last().value(QStringLiteral("pageProperties")).toMap().value(QStringLiteral("title")),
                 QVariant(QStringLiteral("t")));
        QCOMPARE(root.pushed.last().value(QStringLiteral("barrierDismissible")).toBool(), false);
        auto note = nav.showSheet(QUrl(QStringLiteral("qrc:/sheets/Note.qml")));
        // Closes the note, which was opened last. The earlier sheet stays open and its task
        // unfinished until the next call.
        nav.popBottomSheet(true);
        QCOMPARE(await(std::move(note)), QVariant(true));
        QVERIFY(!about.isReady());
        nav.popBottomSheet();
        QCOMPARE(await(std::move(about)), QVariant());
        QCOMPARE(nav.rootDepth(), 1);
    }

    // show() returns a new handle for each toast, and dismiss() acts on a handle only while it
    // belongs to the current one. Code that holds an old handle can't close a newer toast by
    // mistake.
    void secondToastReplacesTheFirst()
    {
        ToastController toasts;
        QSignalSpy changed(&toasts, &ToastController::toastChanged);
        const int first = toasts.show(QStringLiteral("one"));
        // Waits into the first toast's time but not past it, so the second one replaces a toast
        // that is still showing.
        QTest::qWait(1500);
        const int second = toasts.show(QStringLiteral("two"));
        QVERIFY(second != first);
        QCOMPARE(toasts.text(), QStringLiteral("two"));
        QVERIFY(toasts.shown());
        // One signal per show(). Hiding the first toast as a separate step before showing the
        // second would make it 3.
        QCOMPARE(changed.count(), 2);
        toasts.dismiss(first); // a stale handle does nothing
        QVERIFY(toasts.shown());
        // The second toast has its own two seconds: still shown when the first one's would have ended.
        QTest::qWait(800);
        // About 1500 + 800 = 2300 ms have passed since the first toast but just 800 ms since the
        // second, so a timer left over from the first would have hidden it by now.
        QVERIFY(toasts.shown());
        QTRY_VERIFY_WITH_TIMEOUT(!toasts.shown(), 3000);
        // Hiding changes shown() and leaves the text in place.
        QCOMPARE(toasts.text(), QStringLiteral("two"));
    }

    // The empty text is the one row that is refused. Spaces are neither trimmed nor treated as
    // empty, so a single space is a valid search.
    void submitRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("navigates");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("one space counts") << " " << true;
        QTest::newRow("surrounding spaces kept") << "  光明 " << true;
        QTest::newRow("plain") << "light" << true;
    }

    void submitRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, navigates);
        auto wm = std::make_shared<FakeWindowManager>();
        Container container(fakes(wm));
        await(container.read(localizationProvider).initialize());
        FakeNavigator content;
        auto &nav = container.read(navigationServiceProvider);
        // Must come before submit(): a search that is accepted pushes a page, and a push without a
        // content navigator throws.
        content.mountAsContent(nav);
        auto &toasts = *container.read(contextServiceProvider).toasts();

        // Declared after the container it is given, so it is destroyed before it.
        AppBarSearch search;
        search.setContainer(&container);
        search.setSearchMode(true);
        search.setText(text);
        QCOMPARE(search.submit(), navigates);
        // Whether or not a page opens, submitting neither leaves search mode nor changes the text
        // on a bar without a page query.
        QVERIFY(search.searchMode());
        QCOMPARE(search.text(), text);
        if (navigates) {
            QCOMPARE(nav.routeNames(), (QStringList{"/", "/search"}));
            QCOMPARE(content.pushed.last()
                         .value(QStringLiteral("pageProperties"))
                         .toMap()
                         .value(QStringLiteral("searchText")),
                     QVariant(text));
            // The serial of a fresh toast controller is 0, so this shows that no toast was raised,
            // not even one already hidden.
            QCOMPARE(toasts.serial(), 0);
        } else {
            QCOMPARE(nav.depth(), 1);
            QVERIFY(toasts.shown());
            QCOMPARE(toasts.text(),
                     container.read(localizationProvider).translate(QStringLiteral("enter_search_text")));
            QVERIFY(toasts.text() != QLatin1String("enter_search_text"));
        }
    }

    // A pasted page of text is cut to the limit, and the cut text is what the search page gets.
    void searchTextIsCutToTheLimit()
    {
        auto wm = std::make_shared<FakeWindowManager>();
        Container container(fakes(wm));
        await(container.read(localizationProvider).initialize());
        FakeNavigator content;
        auto &nav = container.read(navigationServiceProvider);
        content.mountAsContent(nav);

        AppBarSearch search;
        search.setContainer(&container);
        // The cut happens in setText() itself, so text() is already short before anything is
        // submitted. Search mode is never switched on here; submit() works without it.
        search.setText(QString(50000, QLatin1Char('x')));
        QCOMPARE(search.text(), QString(AppBarSearch::kMaxQueryLength, QLatin1Char('x')));
        QVERIFY(search.submit());
        QCOMPARE(content.pushed.last()
                     .value(QStringLiteral("pageProperties"))
                     .toMap()
                     .value(QStringLiteral("searchText"))
                     .toString()
                     .size(),
                 AppBarSearch::kMaxQueryLength);
    }

    // On a results page the bar's text is the page's query: it starts as it, and a search typed
    // there opens the new page with the new text while this bar returns to its own query.
    void resultsPageBarKeepsItsOwnQuery_data()
    {
        // An empty page query stands for a page that isn't a results page. There the typed text
        // stays in the bar, while a results page puts its own query back.
        QTest::addColumn<QString>("pageQuery");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("results page") << QStringLiteral("石榴") << QStringLiteral("石榴");
        QTest::newRow("other page") << QString() << QStringLiteral("葡萄");
    }

    void resultsPageBarKeepsItsOwnQuery()
    {
        QFETCH(QString, pageQuery);
        QFETCH(QString, textAfter);
        auto wm = std::make_shared<FakeWindowManager>();
        Container container(fakes(wm));
        await(container.read(localizationProvider).initialize());
        FakeNavigator content;
        content.mountAsContent(container.read(navigationServiceProvider));

        AppBarSearch search;
        search.setContainer(&container);
        QSignalSpy texts(&search, &AppBarSearch::textChanged);
        // Set before the user's text: it fills the bar at once, and a later submit() returns to
        // it.
        search.setPageQuery(pageQuery);
        QCOMPARE(search.text(), pageQuery);
        search.setSearchMode(true);
        search.setText(QStringLiteral("葡萄"));
        QVERIFY(search.submit());
        QCOMPARE(
            content.pushed.last().value(QStringLiteral("pageProperties")).toMap().value(QStringLiteral("searchText")),
            QVariant(QStringLiteral("葡萄")));
        QCOMPARE(search.text(), textAfter);
        QVERIFY(search.searchMode());
        // A results page changes the text three times: from empty to the page's query, to the
        // typed text, and back on submit. With an empty page query the first and last steps change
        // nothing, leaving the one from typing.
        QCOMPARE(texts.count(), pageQuery.isEmpty() ? 1 : 3);
    }

    // The pulled edges follow the pointer, the opposite ones stay, and the size stays within bounds.
    void resizedGeometry_data()
    {
        QTest::addColumn<int>("edges");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("expected");
        // From (100, 50), 1200 × 900; minimum 1024 × 768, maximum 1600 × 1000.
        QTest::newRow("right, wider") << int(Qt::RightEdge) << QPoint(150, 40) << QRect(100, 50, 1350, 900);
        // 1200 - 500 = 700 is below the minimum, so the width stops at 1024. The left side doesn't
        // move.
        QTest::newRow("right, past the minimum") << int(Qt::RightEdge) << QPoint(-500, 0) << QRect(100, 50, 1024, 900);
        QTest::newRow("right, past the maximum") << int(Qt::RightEdge) << QPoint(900, 0) << QRect(100, 50, 1600, 900);
        QTest::newRow("left, wider") << int(Qt::LeftEdge) << QPoint(-80, 30) << QRect(20, 50, 1280, 900);
        // The left side would go to 500, leaving a width of 800. The width is held at 1024 and the
        // right side stays at 100 + 1200 = 1300, so x becomes 1300 - 1024 = 276. Limiting the size
        // without correcting x would push the whole window to the right.
        QTest::newRow("left, past the minimum") << int(Qt::LeftEdge) << QPoint(400, 0) << QRect(276, 50, 1024, 900);
        QTest::newRow("top, taller") << int(Qt::TopEdge) << QPoint(10, -40) << QRect(100, 10, 1200, 940);
        // The same rule upright: 900 - 300 = 600 is raised to 768, the bottom stays at 950, and y
        // becomes 950 - 768 = 182.
        QTest::newRow("top, past the minimum") << int(Qt::TopEdge) << QPoint(0, 300) << QRect(100, 182, 1200, 768);
        QTest::newRow("bottom, shorter") << int(Qt::BottomEdge) << QPoint(0, -100) << QRect(100, 50, 1200, 800);
        QTest::newRow("bottom, past the maximum")
            << int(Qt::BottomEdge) << QPoint(0, 500) << QRect(100, 50, 1200, 1000);
        QTest::newRow("top left") << int(Qt::TopEdge | Qt::LeftEdge) << QPoint(-20, -30) << QRect(80, 20, 1220, 930);
        QTest::newRow("bottom right") << int(Qt::BottomEdge | Qt::RightEdge) << QPoint(40, 60)
                                      << QRect(100, 50, 1240, 960);
        // A corner treats the two directions separately: the top moves down 60 to 110 and the
        // height shrinks to 840, while the width grows to 1240 and x stays.
        QTest::newRow("top right") << int(Qt::TopEdge | Qt::RightEdge) << QPoint(40, 60) << QRect(100, 110, 1240, 840);
        QTest::newRow("bottom left") << int(Qt::BottomEdge | Qt::LeftEdge) << QPoint(40, 60)
                                     << QRect(140, 50, 1160, 960);
        QTest::newRow("no edge") << 0 << QPoint(40, 60) << QRect(100, 50, 1200, 900);
    }
    void resizedGeometry()
    {
        QFETCH(int, edges);
        QFETCH(QPoint, delta);
        QFETCH(QRect, expected);
        // The start rectangle and the limits are fixed here, and the expected values in the rows
        // are worked out from them. Changing one means recalculating the rows.
        QCOMPARE(WindowResize::resized(QRect(100, 50, 1200, 900), Qt::Edges(edges), delta, QSize(1024, 768),
                                       QSize(1600, 1000)),
                 expected);
    }

    // The state registers itself with the window manager when made and unregisters when destroyed.
    // In between, tooltip and icon follow the last known maximized state, whether it changed
    // through a button or elsewhere.
    void windowButtonsFollowTheWindowManager()
    {
        FakeWindowManager wm;
        wm.maximizedNow = true; // already maximised when the buttons appear
        {
            // The inner block ends the state's life before the window manager's, so the listener
            // count can be checked afterwards.
            WindowButtonsState state(&wm);
            QCOMPARE(wm.listenerCount(), 1);
            // Retries while events are processed, so the first state may arrive after the
            // constructor has returned.
            QTRY_VERIFY(state.maximized());
            QCOMPARE(state.middleTooltipKey(), QStringLiteral("window_restore"));
            QCOMPARE(state.middleIcon(), QStringLiteral("fullscreen_exit"));
            // As the window is maximized, toggling has to ask for unmaximize. The checks after it
            // don't retry, so the state must already have changed when the call returns.
            state.toggleMaximized();
            QCOMPARE(wm.calls.last(), QStringLiteral("unmaximize"));
            QVERIFY(!state.maximized());
            QCOMPARE(state.middleTooltipKey(), QStringLiteral("window_maximize"));
            QCOMPARE(state.middleIcon(), QStringLiteral("crop_square"));
            wm.report(true); // e.g. a keyboard shortcut
            QVERIFY(state.maximized());
            state.minimize();
            state.close();
            // Looks at the last two calls alone, because the list already holds earlier ones such
            // as unmaximize.
            QCOMPARE(wm.calls.mid(wm.calls.size() - 2), (QStringList{"minimize", "close"}));
        }
        // Removed buttons no longer listen: a later report reaches no one.
        QCOMPARE(wm.listenerCount(), 0);
        wm.report(false);
    }
};

// Creates the application object and runs the slots. The moc output is included after it because
// the Q_OBJECT classes are defined in this source file and not in a header.
QTEST_MAIN(ShellServicesTest)
#include "shell_services_test.moc"
