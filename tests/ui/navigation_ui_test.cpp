/*
 * Drives the drawer, the more menu, the search screen and the about sheet in a shown window, and
 * checks what they display and which pages they open. Each test builds its own NavigationFrame,
 * waits until it has settled, acts by mouse, wheel, keyboard or provider, and then reads QML
 * properties of items found by object name, the navigation stack and the calls recorded by the
 * fakes. Most effects arrive in a later turn of the event loop, so they are polled for instead of
 * read at once. Tests that click or scroll in the drawer's list first wait for its opening scroll
 * to 101, which would otherwise move the rows under them.
 */
#include "support/scroll_into_view.h"
#include "navigation_frame.h"

#include "core/services/context_service.h"
#include "core/services/storage_service.h"
#include "core/utils/build_settings.h"
#include "support/coro_test.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/data/drawer_tables.h"
#include "features/enterpretations/presentation/components/menu/web_addresses.h"
#include "features/enterpretations/presentation/providers/chapter_number_provider.h"
#include "features/enterpretations/presentation/providers/search_provider.h"
#include "features/settings/presentation/providers/script_provider.h"

#include "core/presentation/components/app_bar_search.h"

#include <QClipboard>
#include <QPointer>
#include <QtTest>

using namespace mirvale;

namespace {

// Written as 0xAARRGGBB, both opaque. Amber is the ground of the marked chapter's row and kDrawer
// that of the other rows; the comparisons are exact, alpha included.
const QColor kAmber = QColor::fromRgba(0xFFE49423);
const QColor kDrawer = QColor::fromRgba(0xFF3F5060);
// Matches a handful of ranges in the generated commentary (checked against the repository below).
const QString kFewMatches = QStringLiteral("石榴");
// The scrolling test also needs these three cards to run well past a window 400 high. New content
// with another number of matches has to change this value.
const qint64 kFewMatchesCount = 3;

// A missing item gives an empty string, so a lookup that found nothing shows up as a failed
// comparison instead of a crash.
QString text(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }

} // namespace

class NavigationUiTest : public QObject
{
    Q_OBJECT

    static QString t(const NavigationFrame &frame, const char *key)
    {
        // Goes through the frame's own container, so the words are those of the script this frame
        // is using at the moment of the call.
        return frame.container->read(localizationProvider).translate(QString::fromLatin1(key));
    }

    static QQuickItem *drawerList(const NavigationFrame &frame) { return frame.find(QStringLiteral("drawerList")); }

    // Waits up to three seconds for the drawer's list to come to rest at the offset. False means
    // it stopped elsewhere, is still moving, or has no scroll animation to watch.
    static bool scrolledTo(const NavigationFrame &frame, qreal offset)
    {
        QQuickItem *list = drawerList(frame);
        QObject *animation =
            frame.find(QStringLiteral("customDrawer"))->findChild<QObject *>(QStringLiteral("drawerScrollAnimation"));
        return animation
            && QTest::qWaitFor(
                   [&] {
                       // Both halves are needed: a running animation can pass through the offset
                       // on its way elsewhere, and a stopped one may not have started yet. Half a
                       // pixel is allowed for fractional positions.
                       return !animation->property("running").toBool()
                           && qAbs(list->property("contentY").toReal() - offset) < 0.5;
                   },
                   3000);
    }

    // Scrolls the drawer's list so that the item is in view.
    static void reveal(const NavigationFrame &frame, QQuickItem *item)
    {
        QQuickItem *list = drawerList(frame);
        QQuickItem *content = list->property("contentItem").value<QQuickItem *>();
        // Measured against the content item, not the window, so the result does not depend on how
        // far the list is scrolled now.
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
        const qreal end = std::max<qreal>(0, list->property("contentHeight").toReal() - list->height());
        // Leaves 100 pixels above the item and keeps within the list's bounds: an item at 2000
        // gives 1900, one at 60 gives 0, and one close to the foot gives end. Setting contentY
        // moves the list at once, so the item can be clicked straight after.
        list->setProperty("contentY", std::min(end, std::max<qreal>(0, top - 100)));
    }

    // Waits until the about sheet has risen into its place at the bottom of the window.
    static QQuickItem *aboutSheetInPlace(const NavigationFrame &frame)
    {
        QQuickItem *sheet = nullptr;
        const bool placed = QTest::qWaitFor(
            [&] {
                // Looked up afresh on every pass, since the sheet does not exist until the menu
                // has closed. It is in place when its lower edge, in scene coordinates, meets the
                // height of the window.
                sheet = frame.find(QStringLiteral("aboutSheet"));
                return sheet
                    && qFuzzyCompare(sheet->mapToScene(QPointF(0, sheet->height())).y(), frame.root()->height());
            },
            5000);
        // After a timeout the answer is null even if a sheet was found but had not finished
        // rising, so callers check the pointer before using it.
        return placed ? sheet : nullptr;
    }

    // Opens the parts panel and leaves it with its 30 rows laid out, ready for the caller to click
    // one. The panel must be collapsed and chapter 1 still marked, because 101 is the offset for
    // chapter 1. The check macros return from this function alone, so the calling test goes on
    // after a failure here.
    static void expandParts(const NavigationFrame &frame)
    {
        // The list has followed the current chapter first.
        QVERIFY(scrolledTo(frame, 101));
        QQuickItem *accordion = frame.find(QStringLiteral("partsAccordion"));
        QVERIFY(accordion);
        // The header is a toggle: on a panel already open the click below would close it.
        QVERIFY(!accordion->property("expanded").toBool());
        // Back to the top, where the panel is.
        drawerList(frame)->setProperty("contentY", 0);
        frame.click(frame.find(QStringLiteral("partsHeader")));
        QVERIFY(accordion->property("expanded").toBool());
        QTRY_VERIFY(frame.find(QStringLiteral("partRow30")));
        // The first, a middle and the last part, with keys Juz_1, Juz_12 and Juz_30. The text item
        // is looked up inside its row because the rows share its object name. The temporary bytes
        // behind constData() live to the end of the statement, long enough for t() to copy them.
        for (int p : {1, 12, 30})
            QCOMPARE(text(frame.find(QStringLiteral("partRowText"), frame.find(QStringLiteral("partRow%1").arg(p)))),
                     t(frame, QStringLiteral("Juz_%1").arg(p).toLatin1().constData()));
        // The body grows to its full height over time. Waiting for all 30 rows' worth means the
        // rows have their final places before a caller scrolls to one or clicks it.
        QTRY_COMPARE(frame.find(QStringLiteral("partsBody"))->height(),
                     30 * frame.find(QStringLiteral("partRow1"))->height());
    }

private slots:
    // Qt Test calls this once, ahead of the first test, so it is done before a frame exists.
    void initTestCase() { prepareAppearance(); }

    // A script chosen while the frame is up: the drawer's own words and the family they are drawn in
    // change at once.
    void drawerWordsFollowTheScript_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("family");
        QTest::newRow("taiwan") << int(ScriptChoice::Taiwan) << QString::fromUtf8("古蘭經卷")
                                << QStringLiteral("interface_tw");
        // The title is the same as in the row above; the font family is what tells the two scripts
        // apart.
        QTest::newRow("hong kong") << int(ScriptChoice::HongKong) << QString::fromUtf8("古蘭經卷")
                                   << QStringLiteral("interface_hk");
    }

    void drawerWordsFollowTheScript()
    {
        QFETCH(int, choice);
        QFETCH(QString, title);
        QFETCH(QString, family);
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *label = nullptr;
        // The visitor answers true for as long as no label has been found, so the first text item
        // with words in it is kept and empty ones are passed over. The class is matched by name
        // because QQuickText is declared in a private Qt header.
        quick_items::walk(frame.find(QStringLiteral("partsHeader")), [&](QQuickItem *item) {
            if (item->inherits("QQuickText") && !text(item).isEmpty())
                label = item;
            return label == nullptr;
        });
        QVERIFY(label);
        const auto familyOf = [](QQuickItem *item) { return item->property("font").value<QFont>().family(); };
        // The words and family at the start differ from those in both data rows, so the
        // comparisons after the choice can pass only if the label has really changed.
        QCOMPARE(text(label), QString::fromUtf8("古兰经卷"));
        QCOMPARE(familyOf(label), QStringLiteral("interface_sc"));
        await(frame.container->read(scriptProvider).setChoice(ScriptChoice(choice)));
        QTRY_COMPARE(text(label), title);
        // Read once, without waiting: by the time the new title is there the family must have
        // changed as well.
        QCOMPARE(familyOf(label), family);
    }

    // The drawer replaces the placeholder; at first display chapter 1 is marked and the list
    // scrolls to 101; the parts panel is collapsed.
    void drawerAtStart()
    {
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *drawer = frame.find(QStringLiteral("customDrawer"));
        QVERIFY(drawer);
        QCOMPARE(drawer->width(), 300.0);
        QVERIFY(!frame.find(QStringLiteral("drawerPlaceholder")));
        QVERIFY(frame.find(QStringLiteral("windowButtons"), drawer));
        QVERIFY(scrolledTo(frame, 101));
        QQuickItem *row1 = frame.find(QStringLiteral("chapterRow1"));
        QQuickItem *row2 = frame.find(QStringLiteral("chapterRow2"));
        QCOMPARE(row1->property("color").value<QColor>(), kAmber);
        // Black at alpha 0xDE, which is 222 of 255 or about 87 %, on the amber row; the unmarked
        // row below has opaque white text.
        QCOMPARE(frame.find(QStringLiteral("chapterRowText"), row1)->property("color").value<QColor>(),
                 QColor::fromRgba(0xDE000000));
        QCOMPARE(row2->property("color").value<QColor>(), kDrawer);
        QCOMPARE(frame.find(QStringLiteral("chapterRowText"), row2)->property("color").value<QColor>(),
                 QColor(Qt::white));
        // One-line rows are exactly the 51 the scroll offsets count with.
        QCOMPARE(row1->height(), 51.0);
        QCOMPARE(row2->height(), 51.0);
        QVERIFY(!frame.find(QStringLiteral("partRow5"), drawer)); // collapsed
        // Every chapter has its place, but only the rows near the view are made.
        QCOMPARE(drawerList(frame)->property("contentHeight").toReal(), 53 + 48 + 114 * 51.0);
        const qsizetype made = quick_items::all(drawer, QStringLiteral("chapterRowText")).size();
        // A window 768 high has room for about 15 rows of 51, so at least 16 covers the view and a
        // little more. The upper bound is far below 114 and fails if the list makes all its rows
        // at once.
        QVERIFY2(made >= 16 && made < 40, QByteArray::number(made));
        QCOMPARE(frame.find(QStringLiteral("partsBody"), drawer), nullptr);
        QCOMPARE(frame.find(QStringLiteral("partsAccordion"))->height(), 53.0);
        // The row for chapter n starts 51 × n + 50 down the list, below both headers.
        QCOMPARE(
            row1->mapToItem(frame.find(QStringLiteral("drawerList"))->property("contentItem").value<QQuickItem *>(),
                            QPointF(0, 0))
                .y(),
            101.0);
    }

    void rowsSixAndTwelve_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("arabic");
        // The label opens with a half-width bracket and closes with a full-width one. The
        // comparison is exact, so the two must stay as they are.
        QTest::newRow("6") << 6 << QStringLiteral("6. 牲畜(艾奈阿姆） - ") << QStringLiteral("الأنعام");
        QTest::newRow("12") << 12 << QStringLiteral("12. 《优素福章》 - ") << QStringLiteral("يوسف");
    }
    void rowsSixAndTwelve()
    {
        QFETCH(int, n);
        QFETCH(QString, label);
        QFETCH(QString, arabic);
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        // Both chapters lie within the first screenful below the opening offset, so their rows
        // exist without scrolling.
        QQuickItem *row = frame.find(QStringLiteral("chapterRow%1").arg(n));
        QVERIFY(row);
        QCOMPARE(row->property("label").toString(), label);
        QCOMPARE(row->property("arabicName").toString(), arabic);
        QCOMPARE(text(frame.find(QStringLiteral("chapterRowText"), row)), DrawerTables::chapterRowHtml(n));
        // The word is taken from the header's first child item, so this check depends on the order
        // of the children there.
        QCOMPARE(t(frame, "Sura"),
                 frame.find(QStringLiteral("chaptersHeader"))->childItems().first()->property("text").toString());
    }

    // Rows are made as the reader scrolls to them: the wheel reaches the last chapter, in its place.
    void scrollingTheDrawerMakesItsRows()
    {
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QVERIFY(scrolledTo(frame, 101));
        // Row 60 would start at 51 × 60 + 50 = 3110, far below the first screenful. Its absence
        // here gives the check at the end its meaning: the row was made by scrolling.
        QVERIFY(!frame.find(QStringLiteral("chapterRow60")));
        QQuickItem *list = drawerList(frame);
        const qreal end = list->property("contentHeight").toReal() - list->height();
        // The wheel's flick may come to rest a pixel short of the end (the offset is put on whole
        // pixels as it stops); a pixel is not a row.
        const auto shortOfTheEnd = [&] { return end - list->property("contentY").toReal(); };
        // Each turn gives the flick 200 ms to run. The cap of 40 turns, about eight seconds, ends
        // the loop if the list stops responding, and the check below then reports the distance
        // left.
        for (int i = 0; i < 40 && shortOfTheEnd() > 1.0; ++i) {
            frame.wheel(list, 5);
            QTest::qWait(200);
        }
        // The lower bound matters too: a negative distance would mean the list had run past its
        // end.
        QTRY_VERIFY2(shortOfTheEnd() >= 0 && shortOfTheEnd() <= 1.0,
                     qPrintable(QStringLiteral("%1 px short of the end").arg(shortOfTheEnd())));
        QQuickItem *last = frame.find(QStringLiteral("chapterRow114"));
        QVERIFY(last);
        // 101 + 113 × 51 = 5864, the same as 51 × 114 + 50 by the rule for row n. Rows made late
        // must land where the list had reserved their place.
        QCOMPARE(last->mapToItem(list->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y(),
                 101 + 113 * 51.0);
        QCOMPARE(text(frame.find(QStringLiteral("chapterRowText"), last)), DrawerTables::chapterRowHtml(114));
        QVERIFY(frame.find(QStringLiteral("chapterRow60"))); // passed on the way, and kept
    }

    // The mark and the scroll follow chapterNumberProvider; near the end the list stops at its end.
    void drawerFollowsTheChapterBeingRead_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("5") << 5;
        QTest::newRow("60") << 60;
        QTest::newRow("113") << 113;
        QTest::newRow("114") << 114;
    }
    void drawerFollowsTheChapterBeingRead()
    {
        QFETCH(int, n);
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QVERIFY(scrolledTo(frame, 101));
        // Set directly on the provider, in place of a chapter screen, so the drawer's reaction is
        // tested by itself.
        frame.container->read(chapterNumberProvider).setValue(n);
        QQuickItem *list = drawerList(frame);
        const qreal end = list->property("contentHeight").toReal() - list->height();
        // Chapter 5 gives 305 and chapter 60 gives 3110. Chapter 113 gives 5813, but the content
        // is 5915 high and the list can scroll no further than that less its own height, so the
        // smaller value applies.
        const qreal expected = std::min<qreal>(51.0 * n + 50, end);
        QVERIFY(scrolledTo(frame, expected));
        QCOMPARE(frame.find(QStringLiteral("chapterRow%1").arg(n))->property("color").value<QColor>(), kAmber);
        // Chapter 1 must lose its mark. Its row can still be looked up after a long scroll because
        // rows once made are kept.
        QCOMPARE(frame.find(QStringLiteral("chapterRow1"))->property("color").value<QColor>(), kDrawer);
        // Makes sure the last two data rows really exercise the stop at the end; a much taller
        // content or shorter list would otherwise turn them into ordinary cases unnoticed.
        if (n >= 113)
            QCOMPARE(expected, end);
    }

    // A part opens the range in which it begins as the only page, and the panel collapses.
    void choosingAPartOpensItsRange_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("verse");
        QTest::newRow("part 1") << 1 << 1 << 1;
        // Part 30 begins at chapter 78, verse 1. Its row is the last in the panel, so this case
        // also needs the list scrolled before the click.
        QTest::newRow("part 30") << 30 << 78 << 1;
    }
    void choosingAPartOpensItsRange()
    {
        QFETCH(int, part);
        QFETCH(int, chapter);
        QFETCH(int, verse);
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().pushNamed(QStringLiteral("/chapter"), 7);
        // expandParts waits for 101 further down, so the chapter number must still be 1 with this
        // page open. The page gives the part something to replace.
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.navigation().depth(), 2);

        RangeRepository &ranges = frame.container->read(rangeRepositoryProvider);
        // The expected id is asked of the same repository the program uses, since ids belong to
        // the generated database. The checks that follow confirm that the range really holds the
        // verse in which the part begins.
        const qint64 expected = await(ranges.getVerseRangeId(chapter, verse));
        const Range range = await(ranges.getSingle(expected));
        QCOMPARE(range.chapterNumber(), chapter);
        QVERIFY(range.fromVerseNumber() <= verse && verse <= range.toVerseNumber());

        expandParts(frame);
        QQuickItem *row = frame.find(QStringLiteral("partRow%1").arg(part));
        reveal(frame, row);
        frame.click(row);
        // Checked without waiting: the panel starts to collapse on the click itself and does not
        // wait for the lookup or the new page.
        QVERIFY(!frame.find(QStringLiteral("partsAccordion"))->property("expanded").toBool());
        // The start page and the chapter page are both gone from the stack, which is why the new
        // screen has no back button.
        QTRY_COMPARE(frame.navigation().routeNames(), QStringList{"/range"});
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.page();
        QCOMPARE(page->objectName(), QStringLiteral("testRangeScreen"));
        QCOMPARE(page->property("rangeId").toLongLong(), expected);
        QVERIFY(!frame.find(QStringLiteral("backButton"), frame.topScreen()));
        // The height shrinks over time after the flag has changed, so it is polled until just the
        // header's 53 remain.
        QTRY_COMPARE(frame.find(QStringLiteral("partsAccordion"))->height(), 53.0);
    }

    // A lookup that fails leaves the pages as they were; the panel is collapsed all the same.
    void failedPartLookupChangesNothing()
    {
        auto repository = std::make_shared<FakeSearchRangeRepository>();
        NavigationFrame frame({{1024, 768}, repository});
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().pushNamed(QStringLiteral("/chapter"), 7);
        QVERIFY(frame.waitUntilSettled());
        expandParts(frame);
        // Has to be registered before the click that causes the warning. Qt Test also fails the
        // test if the message does not come, so this doubles as a check that the failure is
        // logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("start of part 2 was not found"));
        frame.click(frame.find(QStringLiteral("partRow2")));
        // Part 2 begins at chapter 2, verse 142. Comparing the whole list shows that the click
        // caused this one read and no other.
        QTRY_COMPARE(repository->calls, QStringList{"verse 2:142"});
        // An absence of change cannot be polled for, so pending events are run once to give a
        // wrong page change the chance to happen before the stack is compared.
        QCoreApplication::processEvents();
        QCOMPARE(frame.navigation().routeNames(), (QStringList{"/", "/chapter"}));
        QVERIFY(!frame.find(QStringLiteral("partsAccordion"))->property("expanded").toBool());
    }

    // The marked chapter opens anew as the only page.
    void choosingTheMarkedChapterReopensIt()
    {
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().pushNamed(QStringLiteral("/search"), QStringLiteral("无此文字"));
        // A search without a match puts a second page on the stack, so the result below shows that
        // choosing a chapter clears whatever was open.
        QVERIFY(frame.waitUntilSettled());
        QVERIFY(scrolledTo(frame, 101));
        // A QPointer turns null when the old screen is deleted. A plain pointer could equal the
        // new screen's if the memory were used again, and the comparison below would then fail
        // wrongly.
        QPointer<QQuickItem> before = frame.topScreen();
        frame.click(frame.find(QStringLiteral("chapterRow1")));
        QTRY_COMPARE(frame.navigation().routeNames(), QStringList{"/chapter"});
        QVERIFY(frame.waitUntilSettled());
        QVERIFY(frame.topScreen() != before);
        QCOMPARE(frame.page()->property("chapterNumber").toInt(), 1);
        QVERIFY(!frame.find(QStringLiteral("backButton"), frame.topScreen()));
        // The drawer does not set the chapter itself: the chapter screen does.
        QCOMPARE(frame.container->read(chapterNumberProvider).value(), 1);
        frame.click(frame.find(QStringLiteral("chapterRow9")));
        QTRY_COMPARE(frame.page()->property("chapterNumber").toInt(), 9);
        // Still one page: the second choice replaced the first chapter and was not put on top of
        // it.
        QCOMPARE(frame.navigation().depth(), 1);
    }

    // Double-clicking the top strip maximises the window, and restores it the next time.
    void topStripDoubleClick()
    {
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *strip = frame.find(QStringLiteral("drawerTopStrip"));
        // Near the right end and half-way down, which leaves the strip's length to the left for
        // the drag at the end of the test.
        const QPoint spot = strip->mapToScene(QPointF(strip->width() - 20, strip->height() / 2)).toPoint();
        frame.settle();
        QTest::mouseDClick(frame.view.get(), Qt::LeftButton, {}, spot);
        QTRY_VERIFY(frame.windowManager->calls.contains("maximize"));
        // Longer than the double-click interval, so that the next presses count as a new double
        // click and do not run on from the last one.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QTest::mouseDClick(frame.view.get(), Qt::LeftButton, {}, spot);
        QTRY_VERIFY(frame.windowManager->calls.contains("unmaximize"));

        // Pressing and moving on the strip moves the window.
        QVERIFY(!frame.windowManager->calls.contains("startDragging"));
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QTest::mousePress(frame.view.get(), Qt::LeftButton, {}, spot);
        // Eight moves of 5 pixels with the button held, 40 in all and 10 ms apart, so the press
        // grows into a drag as it would by hand instead of jumping.
        for (int dx = 5; dx <= 40; dx += 5)
            QTest::mouseMove(frame.view.get(), spot - QPoint(dx, 0), 10);
        QTest::mouseRelease(frame.view.get(), Qt::LeftButton, {}, spot - QPoint(40, 0));
        QTRY_VERIFY(frame.windowManager->calls.contains("startDragging"));
    }

    // The number of cards the page's search holds, or -1 when the page has no search or no results
    // model yet, which keeps that apart from a search that found 0. It stands among the slots but
    // is not run as a test, because Qt Test runs only slots that take no arguments and return
    // void.
    static int resultCount(QQuickItem *page)
    {
        auto *watch = page->property("watch").value<QObject *>();
        auto *results = watch ? watch->property("results").value<QObject *>() : nullptr;
        return results ? results->property("count").toInt() : -1;
    }

    // A Chinese query in a short window: the count in the header and the first card; pages come
    // only until the content reaches the trigger distance past the window, then one per scroll to
    // the end, until the loading indicator goes.
    void searchShowsCountAndCardsAsTheListScrolls()
    {
        // At 400 high the cards run well past the window, so the list has a reason to stop loading
        // before the last page.
        NavigationFrame frame({{1024, 400}, nullptr});
        QVERIFY(frame.waitUntilSettled());
        RangeRepository &ranges = frame.container->read(rangeRepositoryProvider);
        // Checks the constant against the generated content first, so changed content fails here
        // and not in the middle of the scrolling.
        QCOMPARE(await(ranges.searchResultCount(kFewMatches)), kFewMatchesCount);

        (void)frame.navigation().pushNamed(QStringLiteral("/search"), kFewMatches);
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.page();
        QCOMPARE(page->objectName(), QStringLiteral("searchScreen"));
        QCOMPARE(text(frame.find(QStringLiteral("searchHeaderTitle"), page)), t(frame, "Search_results"));
        QTRY_COMPARE(text(frame.find(QStringLiteral("searchHeaderCount"), page)), QString::number(kFewMatchesCount));
        QTRY_VERIFY(resultCount(page) >= 1);
        QVERIFY(text(frame.find(QStringLiteral("subjectText"), page)).startsWith(QStringLiteral("第")));

        // The query is the key, so this is the same holder the page is using. The raw pointer is
        // used only while that page is open.
        SearchProvider *holder = frame.container->watch(searchProvider, kFewMatches).get();
        QQuickItem *list = frame.find(QStringLiteral("searchList"), page);
        QTRY_VERIFY(!holder->state().rangesLoading);
        frame.settle();
        // Checked again after settling: a list that went on loading by itself would have started
        // another page by now.
        QVERIFY(!holder->state().rangesLoading);
        const qreal ahead = list->property("contentHeight").toReal() - list->height();
        QVERIFY2(ahead > 600, "the loaded cards must reach past the trigger distance for this test");
        QVERIFY(frame.find(QStringLiteral("searchLoading"), page));
        // The offset goes up by one with each page read. With three matches it ends at 4, so a
        // value below that means at least one read is still waiting for a scroll, and the
        // indicator is still shown for that reason.
        const qint64 unasked = holder->state().offset;
        QVERIFY(unasked < kFewMatchesCount + 1);

        // Each scroll to the end brings the next page, until one comes back empty.
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Repeated on every poll, because each page that arrives moves the end further
                // down.
                QMetaObject::invokeMethod(list, "positionViewAtEnd");
                return !frame.find(QStringLiteral("searchLoading"), page);
            },
            15000));
        QCOMPARE(resultCount(page), kFewMatchesCount);
        // Three pages with a card each and one that came back empty: 3 + 1 = 4. The empty page is
        // what tells the search that it is done.
        QCOMPARE(holder->state().offset, kFewMatchesCount + 1);
    }

    // Results that fit in the window all arrive without a scroll, and the loading indicator goes.
    void searchResultsThatFitArriveWithoutScrolling()
    {
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        const QString query = QStringLiteral("宰牺牲");
        QCOMPARE(await(frame.container->read(rangeRepositoryProvider).searchResultCount(query)), qint64(1));
        (void)frame.navigation().pushNamed(QStringLiteral("/search"), query);
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.page();
        QTRY_VERIFY(!frame.find(QStringLiteral("searchLoading"), page));
        QCOMPARE(resultCount(page), 1);
        // One page with the single match and one empty page make 2, reached here without touching
        // the list.
        QCOMPARE(frame.container->watch(searchProvider, query)->state().offset, 2);
    }

    // Typed in the title bar, a text with no match: the header shows 0 and, after the first page,
    // no loading indicator and no card. The holder goes with the page.
    void searchWithoutMatchFromTheTitleBar()
    {
        NavigationFrame frame;
        // Key events reach the search field only when the window is active, so the tests that type
        // wait for this as well as for the frame to settle.
        QVERIFY(QTest::qWaitForWindowActive(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        frame.click(frame.find(QStringLiteral("searchButton"), frame.topScreen()));
        QTRY_VERIFY(frame.find(QStringLiteral("searchField"), frame.topScreen()));
        for (const char *c = "zqxj"; *c; ++c)
            QTest::keyClick(frame.view.get(), *c);
        QTest::keyClick(frame.view.get(), Qt::Key_Return);
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.navigation().routeNames(), (QStringList{"/", "/search"}));
        QQuickItem *page = frame.page();
        QCOMPARE(page->objectName(), QStringLiteral("searchScreen"));
        QCOMPARE(page->property("searchText").toString(), QStringLiteral("zqxj"));
        QTRY_VERIFY(!frame.find(QStringLiteral("searchLoading"), page));
        QCOMPARE(text(frame.find(QStringLiteral("searchHeaderCount"), page)), QStringLiteral("0"));
        QVERIFY(quick_items::all(page, QStringLiteral("searchResultCardSlot")).isEmpty());
        // The holder is there while its page is open, which gives the check after going back
        // something to compare with.
        QVERIFY(frame.container->hasMember(searchProvider, QStringLiteral("zqxj")));

        frame.click(frame.find(QStringLiteral("backButton"), frame.topScreen()));
        QVERIFY(frame.waitUntilSettled());
        // Polled, since the page and its hold on the search may be released a little after the
        // navigation has settled.
        QTRY_VERIFY(!frame.container->hasMember(searchProvider, QStringLiteral("zqxj")));
    }

    // A query past SQLite's limit on a LIKE pattern fails the read: the page says so in place of
    // the loading indicator, and scrolling asks for nothing more.
    void failedSearchSaysSoInsteadOfLoading()
    {
        auto ranges = std::make_shared<FakeSearchRangeRepository>();
        // The failure comes from the fake's count, so an ordinary short query is enough to bring
        // it about.
        ranges->failCount = true;
        NavigationFrame frame({{1024, 768}, ranges});
        QVERIFY(frame.waitUntilSettled());
        const QString query = QStringLiteral("石榴");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Searching the commentary failed: "));
        (void)frame.navigation().pushNamed(QStringLiteral("/search"), query);
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.page();
        QTRY_VERIFY(frame.find(QStringLiteral("searchFailed"), page));
        QCOMPARE(text(frame.find(QStringLiteral("errorText"), frame.find(QStringLiteral("searchFailed"), page))),
                 t(frame, "Search_failed"));
        // Both sides of the comparison above use the same key, so a key that came back
        // untranslated would pass it. This check catches that.
        QVERIFY(t(frame, "Search_failed") != QLatin1String("Search_failed"));
        QVERIFY(!frame.find(QStringLiteral("searchLoading"), page));
        QVERIFY(!TestEnvironment::saveImage(frame.view->grabWindow(), QStringLiteral("search_failed.png")).isEmpty());

        SearchProvider *holder = frame.container->watch(searchProvider, query).get();
        QVERIFY(holder->state().failed);
        // Attached after the failure is in place, so it counts only what the scroll to the end
        // sets off; a new read would change the state and be counted.
        QSignalSpy changes(holder, &SearchProvider::stateChanged);
        QQuickItem *list = frame.find(QStringLiteral("searchList"), page);
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        frame.settle();
        QCOMPARE(changes.count(), 0);
    }

    // A failed count or page says so with a retry button; the button reads once more, and with the
    // read mended the results come and the failure line goes.
    void failedSearchRetries_data()
    {
        QTest::addColumn<bool>("countFails");
        QTest::newRow("count") << true;
        QTest::newRow("second page") << false;
    }

    void failedSearchRetries()
    {
        QFETCH(bool, countFails);
        auto ranges = std::make_shared<FakeSearchRangeRepository>();
        // Two matches, so that the first page can succeed and the second fail.
        for (qint64 id : {11, 12})
            ranges->matches << FakeSearchRangeRepository::range(id);
        ranges->failCount = countFails;
        // One read fails in each case: the count, or the page at offset 1, which holds the second
        // match. -1 stands for no failing offset.
        ranges->failSearchAtOffset = countFails ? -1 : 1;
        NavigationFrame frame({{1024, 768}, ranges});
        QVERIFY(frame.waitUntilSettled());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Searching the commentary failed: "));
        (void)frame.navigation().pushNamed(QStringLiteral("/search"), QStringLiteral("石榴"));
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.page();
        QTRY_VERIFY(frame.find(QStringLiteral("searchFailed"), page));
        QQuickItem *failed = frame.find(QStringLiteral("searchFailed"), page);
        QCOMPARE(text(frame.find(QStringLiteral("errorText"), failed)), t(frame, "Search_failed"));
        QCOMPARE(text(frame.find(QStringLiteral("retryButton"), failed)), t(frame, "Retry"));
        QVERIFY(t(frame, "Retry") != QLatin1String("Retry"));
        QVERIFY(!frame.find(QStringLiteral("searchLoading"), page));
        // With a failed count no card is shown; with a failed second page the first card stays on
        // the screen above the failure line.
        QCOMPARE(resultCount(page), countFails ? 0 : 1);

        ranges->failCount = false;
        ranges->failSearchAtOffset = -1;
        // Remembered before the retry, so that the check further down can show that the button
        // really read again.
        const qsizetype calls = ranges->calls.size();
        // The failure line may lie below the visible part of the list after a card, and a click
        // reaches only what is in view.
        scrollIntoView(frame.find(QStringLiteral("searchList"), page), failed);
        QVERIFY(frame.waitUntilSettled());
        frame.click(frame.find(QStringLiteral("retryButton"), failed));
        QTRY_VERIFY(!frame.find(QStringLiteral("searchLoading"), page));
        QCOMPARE(resultCount(page), 2);
        QVERIFY(!frame.find(QStringLiteral("searchFailed"), page));
        QVERIFY(ranges->calls.size() > calls);
        QCOMPARE(text(frame.find(QStringLiteral("searchHeaderCount"), page)), QStringLiteral("2"));
    }

    // Two searches typed in the title bar, then back: the bar above the first results holds the
    // first query, and the second page's bar the second.
    void titleBarShowsTheQueryOfTheResultsBelow()
    {
        NavigationFrame frame;
        QVERIFY(QTest::qWaitForWindowActive(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        // Types a query in the title bar of the top screen and waits for its results page. The
        // screen is fetched on each call, because every search puts a new one on top.
        const auto search = [&](const QString &query) {
            QQuickItem *screen = frame.topScreen();
            // The button is clicked only when the field is not already open: search mode can carry
            // over from the screen before.
            if (!frame.find(QStringLiteral("searchField"), screen))
                frame.click(frame.find(QStringLiteral("searchButton"), screen));
            QTRY_VERIFY(frame.find(QStringLiteral("searchField"), screen));
            QQuickItem *field = frame.find(QStringLiteral("searchField"), screen);
            // The field may hold the previous query, so it is emptied first; otherwise the second
            // search would add to the first.
            QTest::keySequence(frame.view.get(), QKeySequence::SelectAll);
            QTest::keyClick(frame.view.get(), Qt::Key_Backspace);
            // Typed key by key as Latin-1, where toLatin1() gives 0 for any other character, so
            // the queries passed in must be plain Latin text.
            for (const QChar c : query)
                QTest::keyClick(frame.view.get(), c.toLatin1());
            QTRY_COMPARE(text(field), query);
            QTest::keyClick(frame.view.get(), Qt::Key_Return);
            QVERIFY(frame.waitUntilSettled());
            QCOMPARE(frame.page()->property("searchText").toString(), query);
        };
        // Reads the query from the bar's search object and not from the field, so it works whether
        // or not the field is open.
        const auto barText = [&] {
            QQuickItem *screen = frame.topScreen();
            QObject *bar = screen->property("appBar").value<QObject *>();
            return bar->property("search").value<QObject *>()->property("text").toString();
        };
        search(QStringLiteral("first"));
        QCOMPARE(barText(), QStringLiteral("first"));
        search(QStringLiteral("second"));
        QCOMPARE(barText(), QStringLiteral("second"));
        // The second search is stacked on the first and does not replace it, so going back has the
        // first results to return to.
        QCOMPARE(frame.navigation().routeNames(), (QStringList{"/", "/search", "/search"}));

        frame.click(frame.find(QStringLiteral("backButton"), frame.topScreen()));
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.page()->property("searchText").toString(), QStringLiteral("first"));
        QCOMPARE(barText(), QStringLiteral("first"));
        // Search mode was left on: the field itself shows the query of these results.
        QTRY_VERIFY(frame.find(QStringLiteral("searchField"), frame.topScreen()));
        QCOMPARE(text(frame.find(QStringLiteral("searchField"), frame.topScreen())), QStringLiteral("first"));
    }

    // A page of text pasted into the title bar's field is cut to the limit; the search runs on the
    // cut text and comes to an end.
    void pastedSearchTextIsCut()
    {
        NavigationFrame frame;
        QVERIFY(QTest::qWaitForWindowActive(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        frame.click(frame.find(QStringLiteral("searchButton"), frame.topScreen()));
        QTRY_VERIFY(frame.find(QStringLiteral("searchField"), frame.topScreen()));
        // Far longer than the limit, and pasted in one step, so the cut is tested on a whole block
        // of text and not on single keys.
        QGuiApplication::clipboard()->setText(QString(50000, QLatin1Char('x')));
        QTest::keySequence(frame.view.get(), QKeySequence::Paste);
        const QString cut(AppBarSearch::kMaxQueryLength, QLatin1Char('x'));
        QTRY_COMPARE(text(frame.find(QStringLiteral("searchField"), frame.topScreen())), cut);
        QTest::keyClick(frame.view.get(), Qt::Key_Return);
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.page();
        QCOMPARE(page->objectName(), QStringLiteral("searchScreen"));
        QCOMPARE(page->property("searchText").toString(), cut);
        // The loading must end and no failure line may appear: text cut to the limit is still a
        // query the search can carry out.
        QTRY_VERIFY(!frame.find(QStringLiteral("searchLoading"), page));
        QVERIFY(!frame.find(QStringLiteral("searchFailed"), page));
    }

    // The ten entries, in order, 48 high, with their translated labels.
    void moreMenuEntries()
    {
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        frame.click(frame.find(QStringLiteral("moreMenuButton"), frame.topScreen()));
        QTRY_VERIFY(frame.find(QStringLiteral("moreMenuEntry10")));
        // In menu order; entries are numbered from 1, so entry i goes with keys[i - 1]. Moving or
        // adding an entry means changing this list, and the tests that click entries by number.
        const char *keys[] = {"Homepage", "settings",  "about_app", "about_tessaro", "tessaro_website",
                              "download", "share_app", "developer", "Contact_us",    "bookmarks"};
        // Below any place in the window, so the first entry passes; after that each entry must
        // start strictly lower than the one before.
        qreal lastY = -1;
        for (int i = 1; i <= 10; ++i) {
            QQuickItem *entry = frame.find(QStringLiteral("moreMenuEntry%1").arg(i));
            QVERIFY(entry);
            QCOMPARE(entry->height(), 48.0);
            QQuickItem *item = frame.find(QStringLiteral("moreMenuItem"), entry);
            QCOMPARE(item->property("title").toString(), t(frame, keys[i - 1]));
            const qreal y = entry->mapToScene(QPointF(0, 0)).y();
            QVERIFY(y > lastY);
            lastY = y;
        }
        QTRY_VERIFY(frame.find(QStringLiteral("moreMenuItemImage"), frame.find(QStringLiteral("moreMenuEntry8"))));
        QQuickItem *logo =
            frame.find(QStringLiteral("moreMenuItemImage"), frame.find(QStringLiteral("moreMenuEntry8")));
        QCOMPARE(logo->width(), 25.0);
        QTRY_COMPARE(logo->property("status").toInt(), 1); // Image.Ready: the vector logo loads
    }

    // Entries 1 and 6 open the same page; the menu closes after each.
    void homepageAndDownloadOpenTheSamePage()
    {
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        for (int entry : {1, 6}) {
            frame.click(frame.find(QStringLiteral("moreMenuButton"), frame.topScreen()));
            QTRY_VERIFY(frame.find(QStringLiteral("moreMenuEntry%1").arg(entry)));
            frame.click(frame.find(QStringLiteral("moreMenuEntry%1").arg(entry)));
            // The menu must be gone before the next turn clicks its button again. Entry 1 stands
            // for the whole list here, whichever entry was clicked.
            QTRY_VERIFY(!frame.find(QStringLiteral("moreMenuEntry1")));
        }
        QCOMPARE(frame.opener->opened, (QStringList{WebAddresses::productSite(), WebAddresses::productSite()}));
        // Opening the address in the browser leaves both stacks alone: no page was pushed and no
        // sheet is open.
        QCOMPARE(frame.navigation().depth(), 1);
        QCOMPARE(frame.navigation().rootDepth(), 1);
    }

    // The settings sheet opens only once the menu's list has gone.
    void settingsOpensAfterTheMenuHasGone()
    {
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        frame.click(frame.find(QStringLiteral("moreMenuButton"), frame.topScreen()));
        QTRY_VERIFY(frame.find(QStringLiteral("moreMenuEntry2")));
        // Starts as true so that the test fails if the stack never changes and the lambda below is
        // not run.
        bool menuShownWhenSheetOpened = true;
        const auto watch = QObject::connect(&frame.navigation(), &NavigationService::rootStackChanged, [&] {
            menuShownWhenSheetOpened = frame.find(QStringLiteral("moreMenuEntry2")) != nullptr;
        });
        frame.click(frame.find(QStringLiteral("moreMenuEntry2")));
        // Read straight after the click, without waiting: the sheet must not be on the root stack
        // yet while the menu is closing.
        QCOMPARE(frame.navigation().rootDepth(), 1);
        QTRY_COMPARE(frame.navigation().rootDepth(), 2);
        // The lambda writes to a local variable that is destroyed before the frame is. Without
        // this, a stack change while the frame is taken down would write to a variable that no
        // longer exists.
        QObject::disconnect(watch);
        QVERIFY(!menuShownWhenSheetOpened);
        QTRY_VERIFY(frame.find(QStringLiteral("testSettingsSheet")));
    }

    // The about sheet: at most 800 wide and the window height − 95 high at any window size; its
    // close button closes it and nothing else.
    void aboutSheetSizeAndClose()
    {
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().pushNamed(QStringLiteral("/chapter"), 3);
        QVERIFY(frame.waitUntilSettled());
        frame.click(frame.find(QStringLiteral("moreMenuButton"), frame.topScreen()));
        QTRY_VERIFY(frame.find(QStringLiteral("moreMenuEntry3")));
        frame.click(frame.find(QStringLiteral("moreMenuEntry3")));
        QQuickItem *sheet = aboutSheetInPlace(frame);
        QVERIFY(sheet);
        QCOMPARE(frame.navigation().rootDepth(), 2);
        // Resizes the window with the sheet open and waits for both to follow, so one sheet is
        // measured at several sizes without being opened again.
        const auto check = [&](QSize window, QSizeF expected) {
            frame.view->resize(window);
            QTRY_COMPARE(frame.root()->size(), QSizeF(window));
            QTRY_COMPARE(sheet->size(), expected);
            // At the bottom, centred.
            QTRY_COMPARE(sheet->mapToScene(QPointF(0, sheet->height())).y(), qreal(window.height()));
            QCOMPARE(sheet->mapToScene(QPointF(0, 0)).x(), (window.width() - expected.width()) / 2);
        };
        // 768 − 95 = 673 high and held to 800 wide, so the sheet starts at x = (1024 − 800) / 2 =
        // 112. At 1600 × 1000 it is 905 high and starts at 400; at 700 wide it fills the width and
        // starts at 0.
        check({1024, 768}, {800, 673});
        check({1600, 1000}, {800, 905});
        check({700, 500}, {700, 405});
        // The title is the header's second child item, so this depends on the order of the
        // children there.
        QCOMPARE(text(frame.find(QStringLiteral("infoDialogHeader"))->childItems().at(1)), t(frame, "about_app"));

        frame.click(frame.find(QStringLiteral("infoDialogCloseButton")));
        QTRY_COMPARE(frame.navigation().rootDepth(), 1);
        QTRY_VERIFY(!frame.find(QStringLiteral("aboutSheet")));
        // The chapter page opened beforehand is still there: closing the sheet touched only the
        // root stack.
        QCOMPARE(frame.navigation().routeNames(), (QStringList{"/", "/chapter"}));
    }

    // Under the about text: the program's version, the content's, and while the shipped content is in
    // use where it comes from and its licence.
    void aboutSheetTellsVersionsAndSources_data()
    {
        QTest::addColumn<qint64>("contentVersion");
        QTest::addColumn<bool>("sourcesShown");
        QTest::newRow("shipped content") << DatabaseService::kShippedVersion << true;
        // A version other than the shipped one stands for updated content, for which the sources
        // and licence are left out.
        QTest::newRow("an update") << DatabaseService::kShippedVersion + 5 << false;
    }
    void aboutSheetTellsVersionsAndSources()
    {
        QFETCH(qint64, contentVersion);
        QFETCH(bool, sourcesShown);
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        // Stored before the sheet is opened, so that the version is in place when the sheet comes
        // to show it.
        await(frame.container->read(storageServiceProvider)
                  .write(QString::fromLatin1(DatabaseService::kVersionKey), contentVersion));
        frame.click(frame.find(QStringLiteral("moreMenuButton"), frame.topScreen()));
        QTRY_VERIFY(frame.find(QStringLiteral("moreMenuEntry3")));
        frame.click(frame.find(QStringLiteral("moreMenuEntry3")));
        QVERIFY(aboutSheetInPlace(frame));
        QQuickItem *body = frame.find(QStringLiteral("infoDialogText"));
        QTRY_VERIFY(body->height() > 0);
        // The about text itself is kept as it stands, reserved rights included.
        QVERIFY(text(body).contains(u"一切权利归泰萨罗基金会所有"_qs));

        QStringList shown;
        qreal below = body->mapToScene(QPointF(0, body->height())).y();
        // The facts are numbered from 0 without gaps, and the loop ends at the first number that
        // has no item.
        for (int i = 0; QQuickItem *fact = frame.find(QStringLiteral("infoDialogFact%1").arg(i)); ++i) {
            const qreal top = fact->mapToScene(QPointF(0, 0)).y();
            // Each fact must start at or below the lower edge of the one before, the first below
            // the about text, so overlapping or empty lines fail with the text concerned.
            QVERIFY2(top >= below && fact->height() > 0, qPrintable(text(fact)));
            below = top + fact->height();
            shown << text(fact);
        }
        // The project's version, as 3.0.0.
        QVERIFY(QRegularExpression(u"^\\d+\\.\\d+\\.\\d+$"_qs).match(BuildSettings::programVersion()).hasMatch());
        // value() gives an empty string for a missing entry, so too few facts fail the comparison
        // instead of reading past the list.
        QCOMPARE(shown.value(0), u"程序版本：%1"_qs.arg(BuildSettings::programVersion()));
        QCOMPARE(shown.value(1), u"内容版本：%1"_qs.arg(contentVersion));
        const QString sources = shown.join(QLatin1Char('\n'));
        QCOMPARE(sources.contains(u"CC BY-SA 4.0"_qs), sourcesShown);
        QCOMPARE(sources.contains(u"quran-json 3.1.2"_qs) && sources.contains(u"quran-meta 6.0.17"_qs), sourcesShown);
        // Two version lines, and a third item with the sources and licence when they are shown.
        QCOMPARE(shown.size(), sourcesShown ? 3 : 2);
    }

    // The bold link of the Arabic closing paragraph opens the owner's Arabic home.
    void aboutLinkOpensTheOwnersArabicHome()
    {
        NavigationFrame frame;
        QVERIFY(frame.waitUntilSettled());
        frame.click(frame.find(QStringLiteral("moreMenuButton"), frame.topScreen()));
        QTRY_VERIFY(frame.find(QStringLiteral("moreMenuEntry3")));
        frame.click(frame.find(QStringLiteral("moreMenuEntry3")));
        QVERIFY(aboutSheetInPlace(frame));
        QQuickItem *scroller = frame.find(QStringLiteral("infoDialogScroller"));
        QQuickItem *body = frame.find(QStringLiteral("infoDialogText"));
        QTRY_VERIFY(body->height() > 0);
        // The link is in the closing paragraph, so the text is scrolled to its end, or left at 0
        // if it fits. The click below needs the link to be inside the window.
        scroller->setProperty("contentY",
                              std::max<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height()));
        frame.settle();
        // Find the link where the text lays it out.
        QPointF spot(-1, -1);
        // Searches upwards from the last line in steps of 4 pixels, through at most the last 400.
        // A found spot has an x of at least 2, so the -1 it starts with serves as the mark for not
        // found and ends the outer loop too.
        for (qreal y = body->height() - 1; y > body->height() - 400 && spot.x() < 0; y -= 4) {
            for (qreal x = 0; x < body->width(); x += 4) {
                QString link;
                // linkAt takes coordinates of the text item itself and gives an empty string where
                // there is no link. It is called by name because the item's class is not in Qt's
                // public headers.
                QMetaObject::invokeMethod(body, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x),
                                          Q_ARG(qreal, y));
                if (!link.isEmpty()) {
                    // Two pixels in from the first hit, so that rounding to whole pixels in the
                    // click does not land just outside the link.
                    spot = QPointF(x + 2, y);
                    break;
                }
            }
        }
        QVERIFY2(spot.x() >= 0, "the link is on the page");
        frame.settle();
        QTest::mouseClick(frame.view.get(), Qt::LeftButton, {}, body->mapToScene(spot).toPoint());
        QTRY_COMPARE(frame.opener->opened, QStringList{WebAddresses::ownerArabicHome()});
        // The sheet stays open behind the browser: following a link does not close it.
        QCOMPARE(frame.navigation().rootDepth(), 2);
    }
};

// Supplies main(). The moc output is included after it because the Q_OBJECT class is declared in a
// .cpp file; without that include its meta-object code would be missing at link time.
QTEST_MAIN(NavigationUiTest)
#include "navigation_ui_test.moc"
