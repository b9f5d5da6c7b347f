/*
 * Drives the desktop shell in a live Qt Quick window and checks it from outside: layout, routes,
 * search mode, toasts, window buttons, rim resizing and sheets. Each test builds its own
 * ShellFrame, so no route, toast or recorded call carries over from the one before. Input goes in
 * as mouse and key events or through the services in the frame's container; results are read from
 * items found by object name, from the navigation state and from the calls the fake window manager
 * recorded. Tests that inspect the shell's items first wait for the frame to settle, and tests
 * that type also wait for an active window.
 */
#include "shell_frame.h"

#include "core/presentation/app_services.h"
#include "core/services/context_service.h"

#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using namespace mirvale;

namespace {

// A null item yields an empty string, so a failed lookup shows up as a text mismatch in the
// calling comparison instead of a crash.
QString text(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }

// The keys go to the window, not to an item, so they land wherever the focus is. Callers wait for
// the field's active focus first.
void typeText(QWindow *window, const char *latin)
{
    // One key click per byte up to the terminating zero, so only single-byte characters can be
    // typed this way.
    for (const char *c = latin; *c; ++c)
        QTest::keyClick(window, *c);
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot named x from x_data when there is one.
// Helpers must stay outside the slots section, or they would be run as tests too.
class ShellFrameTest : public QObject
{
    Q_OBJECT

    QString t(const ShellFrame &frame, const char *key)
    {
        // Expected texts come from the frame's own localization provider, so the comparisons hold
        // in whatever language the frame runs.
        return frame.container->read(localizationProvider).translate(QString::fromLatin1(key));
    }

private slots:
    // Runs once before the first test, so the appearance is prepared before any frame is built.
    void initTestCase() { prepareAppearance(); }

    // Drawer column 300, amber divider 8, then the content navigator with the first page.
    void masterPageLayout()
    {
        ShellFrame frame;
        QVERIFY(frame.root());
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *drawer = frame.find(QStringLiteral("drawer"));
        QQuickItem *divider = frame.find(QStringLiteral("masterDivider"));
        QQuickItem *content = frame.contentNavigator();
        // A failed QVERIFY returns from the test, which keeps the lines below from using a null
        // item.
        QVERIFY(drawer && divider && content);
        QCOMPARE(drawer->width(), 300.0);
        QCOMPARE(drawer->height(), 768.0);
        QCOMPARE(divider->x(), 300.0);
        QCOMPARE(divider->width(), 8.0);
        // fromRgba reads the top byte as alpha, so the colour must match in opacity as well as in
        // hue.
        QCOMPARE(divider->property("color").value<QColor>(), QColor::fromRgba(0xFFE49423));
        // Drawer and divider together take 300 + 8 = 308, so the content starts there and fills
        // the remaining 1024 - 308 = 716.
        QCOMPARE(content->mapToScene(QPointF(0, 0)), QPointF(308, 0));
        QCOMPARE(content->width(), 1024.0 - 308);
        // The drawer's top strip shows the window buttons until the drawer itself exists.
        QVERIFY(frame.find(QStringLiteral("windowButtons"), drawer));
    }

    // With "/" alone on the stack there is nothing to return to, so the bar leaves out the arrow
    // but keeps its title, search and menu buttons.
    void startPageHasNoBackArrow()
    {
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.navigation().routeNames(), QStringList{QStringLiteral("/")});
        QQuickItem *screen = frame.topScreen();
        QVERIFY(screen);
        QVERIFY(!frame.find(QStringLiteral("backButton"), screen));
        QCOMPARE(text(frame.find(QStringLiteral("appBarTitleText"), screen)), t(frame, "Quran_tafsir"));
        QVERIFY(frame.find(QStringLiteral("searchButton"), screen));
        QVERIFY(frame.find(QStringLiteral("moreMenuButton"), screen));
        // The bar is 56 high in a window 768 high; resizeAcross1600ChangesTextSizes covers the
        // taller bar of a low window.
        QCOMPARE(frame.find(QStringLiteral("customAppBar"), screen)->height(), 56.0);
        // Its chapter screen is not part of the program yet.
        QCOMPARE(text(frame.find(QStringLiteral("undefinedRouteText"), screen)),
                 QStringLiteral("No route defined for /"));
    }

    void unknownRouteShowsItsTextAndBackArrowReturns()
    {
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        // A QPointer turns null if the page is destroyed, so the comparison after going back also
        // proves that the first page survived underneath.
        QPointer<QQuickItem> first = frame.topScreen();
        auto completion = frame.navigation().pushNamed(QStringLiteral("/nowhere"), 5);
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *screen = frame.topScreen();
        QVERIFY(screen != first);
        QQuickItem *label = frame.find(QStringLiteral("undefinedRouteText"), screen);
        QCOMPARE(text(label), QStringLiteral("No route defined for /nowhere"));
        // Centred in the page below the title bar.
        const QPointF labelCentre = label->mapToScene(QPointF(label->width() / 2, label->height() / 2));
        // The horizontal centre is 308 + 716 / 2 = 666 and the vertical one 56 + 712 / 2 = 412.
        // Rounding absorbs half pixels from the label's own size.
        QCOMPARE(qRound(labelCentre.x()), 308 + (1024 - 308) / 2);
        QCOMPARE(qRound(labelCentre.y()), 56 + (768 - 56) / 2);

        QQuickItem *back = frame.find(QStringLiteral("backButton"), screen);
        QVERIFY(back);
        frame.click(back);
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.topScreen(), first.data());
        QCOMPARE(frame.navigation().depth(), 1);
        QVERIFY(!frame.find(QStringLiteral("backButton"), frame.topScreen()));
        // Leaving by the arrow finishes the pushed route's completion as well. It is polled
        // because it may only become ready once events are processed.
        QTRY_VERIFY(completion.isReady());
    }

    void pushNamedAndRemoveAllLeavesOnePage()
    {
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        auto a = frame.navigation().pushNamed(QStringLiteral("/a"));
        QVERIFY(frame.waitUntilSettled());
        auto b = frame.navigation().pushNamed(QStringLiteral("/b"));
        QVERIFY(frame.waitUntilSettled());
        // The visual stack is checked beside the navigation service's own depth, since the two
        // must agree: here it holds "/", "/a" and "/b".
        QCOMPARE(frame.contentNavigator()->property("depth").toInt(), 3);
        // Takes away all three pages, the start page included, and leaves "/c" as the new bottom
        // of the stack, hence no back arrow on it.
        auto c = frame.navigation().pushNamedAndRemoveAll(QStringLiteral("/c"));
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.contentNavigator()->property("depth").toInt(), 1);
        QCOMPARE(frame.navigation().depth(), 1);
        QQuickItem *screen = frame.topScreen();
        QCOMPARE(text(frame.find(QStringLiteral("undefinedRouteText"), screen)),
                 QStringLiteral("No route defined for /c"));
        QVERIFY(!frame.find(QStringLiteral("backButton"), screen));
        // Routes that are removed rather than popped still complete, so a caller waiting on one is
        // not left hanging. The completion of "/c" stays open because its page is still showing.
        QTRY_VERIFY(a.isReady() && b.isReady());
        QVERIFY(!c.isReady());
    }

    void searchModeKeepsTheTypedText()
    {
        ShellFrame frame;
        // An item gets active focus only in an active window; without this wait the focus check
        // below could time out.
        QVERIFY(QTest::qWaitForWindowActive(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *screen = frame.topScreen();
        frame.click(frame.find(QStringLiteral("searchButton"), screen));
        QQuickItem *field = frame.find(QStringLiteral("searchField"), screen);
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(!frame.find(QStringLiteral("appBarTitleText"), screen));
        QVERIFY(!frame.find(QStringLiteral("moreMenuButton"), screen));
        // The placeholder is the translated word followed by two plain dots, not an ellipsis
        // character.
        QCOMPARE(field->property("placeholderText").toString(), t(frame, "Search") + QStringLiteral(".."));
        typeText(frame.view.get(), "abc");
        QCOMPARE(text(field), QStringLiteral("abc"));

        frame.click(frame.find(QStringLiteral("closeSearchButton"), screen));
        // The field goes away entirely when search mode closes, and the title and menu button take
        // its place again.
        QTRY_VERIFY(!frame.find(QStringLiteral("searchField"), screen));
        QVERIFY(frame.find(QStringLiteral("appBarTitleText"), screen));
        QVERIFY(frame.find(QStringLiteral("moreMenuButton"), screen));

        frame.click(frame.find(QStringLiteral("searchButton"), screen));
        // Looked up again because the earlier pointer may refer to a field that no longer exists.
        field = frame.find(QStringLiteral("searchField"), screen);
        QVERIFY(field);
        // The text outlives the field: closing search mode hides what was typed but does not clear
        // it.
        QCOMPARE(text(field), QStringLiteral("abc"));
    }

    void emptySubmitShowsTheToastAndStaysInSearchMode_data()
    {
        // The two rows cover the two ways to submit, which must treat an empty text alike.
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("Enter") << true;
        QTest::newRow("search icon") << false;
    }

    void emptySubmitShowsTheToastAndStaysInSearchMode()
    {
        QFETCH(bool, byEnter);
        ShellFrame frame;
        QVERIFY(QTest::qWaitForWindowActive(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *screen = frame.topScreen();
        frame.click(frame.find(QStringLiteral("searchButton"), screen));
        QQuickItem *field = frame.find(QStringLiteral("searchField"), screen);
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        // In search mode the button named searchButton submits the text, where before it opened
        // the field. That is why the same name is clicked a second time.
        if (byEnter)
            QTest::keyClick(frame.view.get(), Qt::Key_Return);
        else
            frame.click(frame.find(QStringLiteral("searchButton"), screen));
        QTRY_VERIFY(frame.find(QStringLiteral("toast")));
        QQuickItem *toast = frame.find(QStringLiteral("toast"));
        QCOMPARE(toast->property("text").toString(), t(frame, "enter_search_text"));
        // The refused submit leaves the field open, and a depth of 1 shows that no search route
        // was pushed.
        QVERIFY(frame.find(QStringLiteral("searchField"), screen));
        QCOMPARE(frame.navigation().depth(), 1);
    }

    // The exact text, spaces included, reaches the search page; the bar it came from stays in search mode.
    void textWithSurroundingSpacesIsPushedUnchanged()
    {
        // shellOnly looks at the screens handed in before its list of hidden ones, so SearchScreen
        // resolves to the fake although it is on that list.
        ShellFrame frame(
            {1024, 768},
            {{QStringLiteral("SearchScreen"), ShellFrame::testFile(QStringLiteral("shell_fake_search_screen.qml"))}});
        QVERIFY(QTest::qWaitForWindowActive(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *first = frame.topScreen();
        frame.click(frame.find(QStringLiteral("searchButton"), first));
        QQuickItem *field = frame.find(QStringLiteral("searchField"), first);
        QTRY_VERIFY(field && field->hasActiveFocus());
        // Two spaces before and one after make eight characters; trimming at either end anywhere
        // on the way to the page would fail the comparison below.
        typeText(frame.view.get(), "  light ");
        QTest::keyClick(frame.view.get(), Qt::Key_Return);
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.navigation().routeNames(), (QStringList{"/", "/search"}));
        // The screen item wraps the page and exposes it through this property. A value of another
        // type converts to null, which the next check catches.
        QQuickItem *page = frame.topScreen()->property("page").value<QQuickItem *>();
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("fakeSearchScreen"));
        QCOMPARE(page->property("searchText").toString(), QStringLiteral("  light "));
        // The full-screen dialog has come all the way up over the first page.
        QCOMPARE(frame.topScreen()->position(), QPointF(0, 0));
        // A fresh bar on the new page; the first page keeps its search mode and text.
        QVERIFY(!frame.find(QStringLiteral("searchField"), frame.topScreen()));
        QVERIFY(frame.find(QStringLiteral("backButton"), frame.topScreen()));
        frame.click(frame.find(QStringLiteral("backButton"), frame.topScreen()));
        QVERIFY(frame.waitUntilSettled());
        // Going back must reveal the very same item, not a rebuilt page, or its search mode and
        // text would be lost.
        QCOMPARE(frame.topScreen(), first);
        // A transition that left the covered page shifted or hidden would show up in this check
        // and the next.
        QCOMPARE(first->position(), QPointF(0, 0));
        QVERIFY(first->isVisible());
        QCOMPARE(text(frame.find(QStringLiteral("searchField"), frame.topScreen())), QStringLiteral("  light "));
    }

    // QML gets the route's completion as a task it can wait on with then().
    void qmlWaitsForTheRoutesValue()
    {
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQmlComponent component(frame.view->engine());
        // The result starts as "pending" so that a continuation that has not run can be told from
        // one that delivered some value.
        component.setData("import QtQml\nimport Mirvale\nQtObject {\n"
                          "  property var result: \"pending\"\n"
                          "  function open() { AppServices.pushNamed(\"/picker\", 3).then(r => result = r) }\n"
                          "}",
                          QUrl());
        // Declared after the frame, the component and this object are destroyed before it, while
        // the engine they belong to still exists.
        std::unique_ptr<QObject> caller(component.create());
        QVERIFY2(caller, qPrintable(component.errorString()));
        QMetaObject::invokeMethod(caller.get(), "open");
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.navigation().routeNames(), (QStringList{"/", "/picker"}));
        // Opening the route must not resolve the task: the page is up, but nothing has been chosen
        // yet.
        QCOMPARE(caller->property("result").toString(), QStringLiteral("pending"));
        // The value given to pop travels through the route's completion into the then() callback,
        // which may run only after further events, hence the polling below.
        QVERIFY(frame.navigation().pop(QStringLiteral("chosen")));
        QTRY_COMPARE(caller->property("result").toString(), QStringLiteral("chosen"));
    }

    void secondToastReplacesTheFirst()
    {
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        auto &context = frame.container->read(contextServiceProvider);
        context.showToast(QStringLiteral("first"));
        // Without a toast this gives -1, which no real opacity equals, so the polling goes on
        // until one exists and has fully faded in.
        const auto opacity = [&] {
            QQuickItem *toast = frame.find(QStringLiteral("toast"));
            return toast ? toast->property("opacity").toDouble() : -1.0;
        };
        // Waiting for full opacity makes sure the second message replaces a toast that is really
        // showing, not one still on its way in.
        QTRY_COMPARE(opacity(), 1.0);
        context.showToast(QStringLiteral("第二条消息"));
        // Old and new toast may overlap for a moment; in the end exactly one must be left, and it
        // must carry the new text.
        QTRY_COMPARE(frame.findAll(QStringLiteral("toast")).size(), 1);
        QQuickItem *toast = frame.find(QStringLiteral("toast"));
        QCOMPARE(toast->property("text").toString(), QStringLiteral("第二条消息"));
        // Bottom centre of the whole window, 120 above its bottom edge.
        const QRectF box = toast->mapRectToScene(QRectF(0, 0, toast->width(), toast->height()));
        // The bottom edge belongs at 768 - 120 = 648. The centre is 1024 / 2 = 512, that of the
        // window, not 666, that of the content area.
        QCOMPARE(qRound(box.bottom()), 768 - 120);
        QCOMPARE(qRound(box.center().x()), 512);
        // No accepted buttons means presses fall through to the items below, which
        // toastLetsThePointerThrough tries with a real double click.
        QVERIFY(!toast->acceptedMouseButtons());
        // The toast leaves on its own; the limit of 4000 ms has to cover its display time and its
        // way out.
        QTRY_VERIFY_WITH_TIMEOUT(!frame.find(QStringLiteral("toast")), 4000);
    }

    // Clicks on a toast reach what lies below it: here the title bar, whose double click maximises.
    void toastLetsThePointerThrough()
    {
        // In a window only 200 high the toast's bottom edge lies at 200 - 120 = 80, which brings
        // its middle over the title bar.
        ShellFrame frame({1024, 200});
        QVERIFY(frame.waitUntilSettled());
        frame.container->read(contextServiceProvider).showToast(QStringLiteral("over the title bar"));
        QTRY_VERIFY(frame.find(QStringLiteral("toast")));
        QQuickItem *toast = frame.find(QStringLiteral("toast"));
        QQuickItem *bar = frame.find(QStringLiteral("customAppBar"), frame.topScreen());
        const QPointF centre = toast->mapToScene(QPointF(toast->width() / 2, toast->height() / 2));
        // Guards the test's premise: if the two did not overlap, the double click would say
        // nothing about the toast.
        QVERIFY(bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).contains(centre));
        QTest::mouseDClick(frame.view.get(), Qt::LeftButton, {}, centre.toPoint());
        QTRY_COMPARE(frame.windowManager->calls.count(QStringLiteral("maximize")), 1);
    }

    void maximiseReportedByTheWindowManagerFlipsTheMiddleButton()
    {
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *middle = frame.find(QStringLiteral("maximizeButton"));
        QVERIFY(middle);
        QCOMPARE(middle->property("iconName").toString(), QStringLiteral("crop_square"));
        QCOMPARE(middle->property("tooltip").toString(), t(frame, "window_maximize"));
        // Stands for a window maximised by other means than this button. The icon and tooltip are
        // compared without polling, so they must follow the report at once.
        frame.windowManager->report(true);
        QCOMPARE(middle->property("iconName").toString(), QStringLiteral("fullscreen_exit"));
        QCOMPARE(middle->property("tooltip").toString(), t(frame, "window_restore"));
        // The clicks depend on each other: this one restores the window, so the next one must
        // maximise it. The tooltip turns back without a further report from the test.
        frame.click(middle);
        // Only the newest call is looked at, so each click has to be checked before the next one
        // is made.
        QCOMPARE(frame.windowManager->calls.last(), QStringLiteral("unmaximize"));
        QCOMPARE(middle->property("tooltip").toString(), t(frame, "window_maximize"));
        frame.click(middle);
        QCOMPARE(frame.windowManager->calls.last(), QStringLiteral("maximize"));
        frame.click(frame.find(QStringLiteral("minimizeButton")));
        QCOMPARE(frame.windowManager->calls.last(), QStringLiteral("minimize"));
        frame.click(frame.find(QStringLiteral("closeButton")));
        QCOMPARE(frame.windowManager->calls.last(), QStringLiteral("close"));
    }

    void windowButtonTooltipsAndTints()
    {
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *close = frame.find(QStringLiteral("closeButton"));
        QQuickItem *minimize = frame.find(QStringLiteral("minimizeButton"));
        // Red at a fifth of full opacity warns on the close button; the minimise button gets a
        // fainter white at a tenth.
        QCOMPARE(close->property("hoverColor").value<QColor>(), QColor::fromRgbF(1, 0, 0, 0.2));
        QCOMPARE(minimize->property("hoverColor").value<QColor>(), QColor::fromRgbF(1, 1, 1, 0.1));
        QCOMPARE(close->property("tooltip").toString(), t(frame, "window_close"));
        QCOMPARE(minimize->property("tooltip").toString(), t(frame, "window_minimize"));
        const QPoint over = close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint();
        QTest::mouseMove(frame.view.get(), over);
        QTRY_VERIFY(close->property("hovered").toBool());
        // The tint is a separate item inside the button, so this proves that the hover colour is
        // actually painted and not just stored.
        QCOMPARE(frame.find(QStringLiteral("hoverTint"), close)->property("color").value<QColor>(),
                 QColor::fromRgbF(1, 0, 0, 0.2));
    }

    void titleBarMovesAndMaximisesTheWindow()
    {
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *bar = frame.find(QStringLiteral("customAppBar"), frame.topScreen());
        // A spot on the bar away from the title and the buttons.
        const QPoint spot = bar->mapToScene(QPointF(120, bar->height() / 2)).toPoint();
        // The fake window manager records the request, so the number of "maximize" entries tells
        // how often the bar asked for it.
        QTest::mouseDClick(frame.view.get(), Qt::LeftButton, {}, spot);
        QTRY_COMPARE(frame.windowManager->calls.count(QStringLiteral("maximize")), 1);
        QQuickItem *title = frame.find(QStringLiteral("appBarTitleText"), bar);
        const QPoint onTitle = title->mapToScene(QPointF(title->width() / 2, title->height() / 2)).toPoint();
        // The title must not swallow the pointer. The first double click maximised the window, so
        // this one has to ask for the opposite.
        QTest::mouseDClick(frame.view.get(), Qt::LeftButton, {}, onTitle);
        QTRY_COMPARE(frame.windowManager->calls.count(QStringLiteral("unmaximize")), 1);

        // Moves in ten small steps, as a hand would, ending at 10 * 5 = 50 across and 10 * 2 = 20
        // down, the point of release. A press without enough movement would not count as a drag.
        QTest::mousePress(frame.view.get(), Qt::LeftButton, {}, spot);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(frame.view.get(), spot + QPoint(i * 5, i * 2));
        QTest::mouseRelease(frame.view.get(), Qt::LeftButton, {}, spot + QPoint(50, 20));
        QVERIFY(frame.windowManager->calls.contains(QStringLiteral("startDragging")));
    }

    // A press on the window's rim starts a resize of the edges under the pointer, with the matching
    // cursor; a maximised window has no rim to pull.
    void rimResizesTheWindow_data()
    {
        QTest::addColumn<QPoint>("spot");
        // Edges and cursor travel as int so that one column can hold single edges as well as
        // combinations such as top and left.
        QTest::addColumn<int>("edges");
        QTest::addColumn<int>("cursor");
        // Pixels run from 0 to 1023 across and 0 to 767 down, so the spots lie one or two pixels
        // inside the border, clear of the very last row or column.
        QTest::newRow("left") << QPoint(1, 400) << int(Qt::LeftEdge) << int(Qt::SizeHorCursor);
        QTest::newRow("right") << QPoint(1022, 400) << int(Qt::RightEdge) << int(Qt::SizeHorCursor);
        // Here and in the row over the close button the rim must win against an item that handles
        // the mouse itself.
        QTest::newRow("top, over the title bar") << QPoint(500, 1) << int(Qt::TopEdge) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom") << QPoint(500, 766) << int(Qt::BottomEdge) << int(Qt::SizeVerCursor);
        // The two diagonal cursors pair opposite corners: top left shares its shape with bottom
        // right, and top right with bottom left.
        QTest::newRow("top left") << QPoint(2, 2) << int(Qt::TopEdge | Qt::LeftEdge) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top right, over the close button")
            << QPoint(1021, 2) << int(Qt::TopEdge | Qt::RightEdge) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom left") << QPoint(2, 765) << int(Qt::BottomEdge | Qt::LeftEdge)
                                     << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom right") << QPoint(1021, 765) << int(Qt::BottomEdge | Qt::RightEdge)
                                      << int(Qt::SizeFDiagCursor);
    }
    void rimResizesTheWindow()
    {
        QFETCH(QPoint, spot);
        QFETCH(int, edges);
        QFETCH(int, cursor);
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        frame.settle();
        QTest::mouseMove(frame.view.get(), spot);
        // The cursor is read from the window and polled, since it changes only after the move has
        // been handled.
        QTRY_COMPARE(int(frame.view->cursor().shape()), cursor);
        QTest::mousePress(frame.view.get(), Qt::LeftButton, {}, spot);
        QTest::mouseRelease(frame.view.get(), Qt::LeftButton, {}, spot);
        // The whole filtered list is compared, so a second resize call would fail too. For the top
        // left corner Qt's flags give 1 + 2 = 3, and the expected entry is "startResizing 3".
        QCOMPARE(frame.windowManager->calls.filter(QStringLiteral("startResizing")),
                 QStringList{QStringLiteral("startResizing %1").arg(edges)});
        QVERIFY(!frame.windowManager->calls.contains(QStringLiteral("startDragging")));

        // Maximised, the same press reaches what lies below instead.
        frame.windowManager->report(true);
        frame.settle();
        QTest::mousePress(frame.view.get(), Qt::LeftButton, {}, spot);
        QTest::mouseRelease(frame.view.get(), Qt::LeftButton, {}, spot);
        // The call list is not cleared in between, so a size of 1 still counts the first press and
        // shows that the second added nothing.
        QCOMPARE(frame.windowManager->calls.filter(QStringLiteral("startResizing")).size(), 1);
    }

    // Resizing across 1600 changes the text sizes of the pages already shown.
    void resizeAcross1600ChangesTextSizes()
    {
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        // The QPointer would turn null if the resize rebuilt the page, which is checked further
        // down.
        QPointer<QQuickItem> label = frame.find(QStringLiteral("undefinedRouteText"), frame.topScreen());
        QVERIFY(label);
        const auto pixelSize = [&] {
            const QFont font = label->property("font").value<QFont>();
            // A point is 1/72 inch, so the size in pixels is points times dots per inch over 72:
            // at 96 dpi, 9.975 points give 13.3 pixels.
            return font.pointSizeF() * qRound(frame.view->screen()->logicalDotsPerInchY()) / 72;
        };
        // Below 1600 the factor is 0.95, giving 13.3 pixels; above it 0.98 gives 13.72. The gap of
        // 0.42 is far wider than the tolerance.
        QVERIFY(std::abs(pixelSize() - 14 * 0.95) < 1e-6);
        frame.view->resize(1700, 768);
        QTRY_VERIFY(std::abs(pixelSize() - 14 * 0.98) < 1e-6);
        QVERIFY(label); // the same page, not rebuilt
        QCOMPARE(frame.find(QStringLiteral("customAppBar"), frame.topScreen())->height(), 56.0);
        // Only the height changes here. The bar was still 56 at 1700 by 768, so its growth to 70
        // comes from the low window and not from the width.
        frame.view->resize(1700, 500);
        QTRY_COMPARE(frame.find(QStringLiteral("customAppBar"), frame.topScreen())->height(), 70.0);
    }

    void sheetsOpenOnTheRootNavigatorAndComplete()
    {
        ShellFrame frame;
        QVERIFY(frame.waitUntilSettled());
        auto sheet = frame.navigation().showSheet(ShellFrame::testFile(QStringLiteral("shell_test_sheet.qml")),
                                                  {{QStringLiteral("title"), QStringLiteral("关于")}});
        QTRY_VERIFY(frame.find(QStringLiteral("testSheet")));
        // Sheets go on the root stack, above the master page, so its depth rises from 1 to 2.
        QCOMPARE(frame.navigation().rootDepth(), 2);
        // A click on the sheet itself keeps it open; a click on the barrier closes it.
        frame.click(frame.find(QStringLiteral("testSheetPanel")));
        QVERIFY(!sheet.isReady());
        QTest::mouseClick(frame.view.get(), Qt::LeftButton, {}, QPoint(500, 100));
        QTRY_VERIFY(!frame.find(QStringLiteral("testSheet")));
        // Dismissing the sheet by the barrier completes its future as well, although no value was
        // chosen.
        QTRY_VERIFY(sheet.isReady());
        QCOMPARE(frame.navigation().rootDepth(), 1);

        auto second = frame.navigation().showSheet(ShellFrame::testFile(QStringLiteral("shell_test_sheet.qml")),
                                                   {{QStringLiteral("title"), QStringLiteral("x")}});
        QTRY_VERIFY(frame.find(QStringLiteral("testSheet")));
        // The second sheet is closed from code, and the 7 must come out of its future unchanged.
        frame.navigation().popBottomSheet(7);
        QCOMPARE(await(std::move(second)), QVariant(7));
        QTRY_VERIFY(!frame.find(QStringLiteral("testSheet")));
        frame.navigation().popBottomSheet(); // nothing open: the master page stays
        QVERIFY(frame.find(QStringLiteral("desktopMasterPage")));
    }

    // The item is created without being placed in the window: its sizes, positions and scales can
    // be read without showing it.
    void loadingIndicatorGeometry()
    {
        ShellFrame frame;
        QQmlComponent component(frame.view->engine());
        component.setData("import Mirvale\nDotsLoading {}", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *loading = qobject_cast<QQuickItem *>(object.get());
        QCOMPARE(loading->implicitWidth(), 60.0);
        QCOMPARE(loading->implicitHeight(), 30.0);
        // Nothing after this runs the event loop, so the phase cannot be moved on by an animation
        // while the scales are read.
        loading->setProperty("phase", 0.25);
        QList<QQuickItem *> dots;
        // A std::function, because the lambda has to call itself by name.
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            // The dots are told apart by size alone, so another item of 15 by 15 inside the
            // indicator would upset the count below.
            if (item->width() == 15 && item->height() == 15)
                dots << item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(loading);
        QCOMPARE(dots.size(), 3);
        QCOMPARE(dots[0]->property("color").value<QColor>(), QColor::fromRgba(0xFFE49423));
        // A quarter of the way through the cycle the sine peaks, so the first dot has a scale of
        // (1 + 1) / 2 = 1.
        QVERIFY(std::abs(dots[0]->scale() - 1.0) < 1e-9);
        // The second dot lags by 0.2, so its phase is 0.05 and its scale about 0.65.
        QVERIFY(std::abs(dots[1]->scale() - dotsScaleAt(0.25, 1)) < 1e-9);
        QVERIFY(dots[0]->x() < dots[1]->x() && dots[1]->x() < dots[2]->x());
        QCOMPARE(dots[1]->x() - dots[0]->x(), dots[2]->x() - dots[1]->x());
    }

private:
    // A sine wave moved from -1..1 into 0..1, with each dot a fifth of a cycle behind the one
    // before. At phase 0.25 the third dot gets about 0.10.
    static double dotsScaleAt(double phase, int index) { return (std::sin(2 * M_PI * (phase - 0.2 * index)) + 1) / 2; }
};

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(ShellFrameTest)
#include "shell_frame_test.moc"
