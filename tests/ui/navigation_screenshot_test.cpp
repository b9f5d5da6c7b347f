/*
 * Drives the real window through the drawer, the more menu, the about sheet and the search page,
 * and saves grabs of them as image files. Each test builds its own frame and waits until the
 * window is exposed and settled before it looks up items by object name. A few pixel colours and
 * texts are checked on the way, and each save must give back a non-empty result. The fixed waits
 * before the grabs give movement time to end, since an item can be found before it stands in its
 * final place.
 */
#include "navigation_frame.h"

#include "core/utils/search_highlight.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/presentation/providers/chapter_number_provider.h"
#include "features/settings/presentation/providers/theme_mode_provider.h"
#include "support/coro_test.h"

#include <QImage>
#include <QtTest>

using namespace mirvale;

// The drawer with its parts panel open and the about sheet, on a real X display, saved for a person
// to look at.
class NavigationScreenshotTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareAppearance(); }

    void drawerWithPartsOpen()
    {
        NavigationFrame frame;
        QVERIFY(QTest::qWaitForWindowExposed(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        // Chapter 2 sends the drawer's list to 51 × 2 + 50 = 152, the offset waited for below.
        frame.container->read(chapterNumberProvider).setValue(2);
        QQuickItem *list = frame.find(QStringLiteral("drawerList"));
        QObject *animation =
            frame.find(QStringLiteral("customDrawer"))->findChild<QObject *>(QStringLiteral("drawerScrollAnimation"));
        QVERIFY(animation);
        // The animation must have stopped as well as arrived, because a running one would
        // overwrite the contentY that is set to 0 further down.
        QTRY_VERIFY(!animation->property("running").toBool() && list->property("contentY").toReal() == 152.0);
        QQuickItem *accordion = frame.find(QStringLiteral("partsAccordion"));
        list->setProperty("contentY", 0);
        frame.click(frame.find(QStringLiteral("partsHeader")));
        QTRY_VERIFY(frame.find(QStringLiteral("partRow1")));
        // The header's 53 plus thirty rows of equal height is the fully open panel. Waiting for it
        // keeps a half-open panel out of the picture.
        QTRY_COMPARE(accordion->height(), 53 + 30 * frame.find(QStringLiteral("partRow1"))->height());
        QTest::qWait(200);
        const QImage image = frame.view->grabWindow();
        // Drawer background, then the amber divider.
        QCOMPARE(image.pixelColor(5, 700), QColor::fromRgba(0xFF3F5060));
        // The drawer is 300 wide, so x = 303 falls just beyond its right edge.
        QCOMPARE(image.pixelColor(303, 400), QColor::fromRgba(0xFFE49423));
        QVERIFY(!TestEnvironment::saveImage(image, QStringLiteral("navigation_drawer_parts_open.png")).isEmpty());

        // Scrolled down to the marked chapter 2 below the open panel.
        list->setProperty("contentY", accordion->height() - 60);
        // With an open panel of height H, chapter 2 starts at H + 48 + 51 = H + 99, so from H − 60
        // it appears 159 below the list's top edge.
        QTest::qWait(200);
        QVERIFY(!TestEnvironment::saveImage(frame.view->grabWindow(), QStringLiteral("navigation_drawer_chapters.png"))
                     .isEmpty());
    }

    void aboutSheet_data()
    {
        // The header colour is the one thing expected to differ between the rows; the file suffix
        // is derived from the night flag.
        QTest::addColumn<bool>("night");
        QTest::addColumn<QColor>("header");
        QTest::newRow("light") << false << QColor::fromRgba(0xFFEBEBEB);
        QTest::newRow("night") << true << QColor::fromRgba(0xFF2A2824);
    }
    void aboutSheet()
    {
        QFETCH(bool, night);
        QFETCH(QColor, header);
        const QString suffix = night ? QStringLiteral("_night.png") : QStringLiteral(".png");
        NavigationFrame frame;
        QVERIFY(QTest::qWaitForWindowExposed(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        // The theme changes before the menu opens, so the menu and the sheet are both pictured in
        // it.
        if (night)
            frame.container->read(themeModeProvider).select(int(ThemeMode::Dark));
        frame.click(frame.find(QStringLiteral("moreMenuButton"), frame.topScreen()));
        QTRY_VERIFY(frame.find(QStringLiteral("moreMenuEntry9")));
        QTest::qWait(400);
        QVERIFY(!TestEnvironment::saveImage(frame.view->grabWindow(), QStringLiteral("navigation_more_menu") + suffix)
                     .isEmpty());
        frame.click(frame.find(QStringLiteral("moreMenuEntry3")));
        QTRY_VERIFY(frame.find(QStringLiteral("aboutSheet")));
        QTest::qWait(600);
        // One grab serves both the pixel check and the saved file, so the picture shows exactly
        // what was checked.
        const QImage top = frame.view->grabWindow();
        // The sheet's header strip, 800 wide and centred, 95 below the top of the window.
        QCOMPARE(top.pixelColor(512, 95 + 25), header);
        QVERIFY(!TestEnvironment::saveImage(top, QStringLiteral("navigation_about_sheet") + suffix).isEmpty());
        // The end, with the link to the owner's site.
        QQuickItem *scroller = frame.find(QStringLiteral("infoDialogScroller"));
        // The furthest scroll position; it relies on the text being taller than its viewport.
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        QTest::qWait(300);
        QVERIFY(
            !TestEnvironment::saveImage(frame.view->grabWindow(), QStringLiteral("navigation_about_sheet_end") + suffix)
                 .isEmpty());
    }

    void searchResults()
    {
        NavigationFrame frame;
        QVERIFY(QTest::qWaitForWindowExposed(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().pushNamed(QStringLiteral("/search"), QStringLiteral("石榴"));
        QVERIFY(frame.waitUntilSettled());
        QTRY_VERIFY(frame.find(QStringLiteral("searchResultCardSlot")));
        QTest::qWait(300);
        QVERIFY(!TestEnvironment::saveImage(frame.view->grabWindow(), QStringLiteral("navigation_search_results.png"))
                     .isEmpty());
    }

    // The first result card marks the match in the shown verses and translation, typed in another
    // form than the shown text has it.
    void searchMarksTheMatch_data()
    {
        // The query is what is searched for, the item is the object name of the text inside the
        // card, and shown is the spelling that the displayed text uses for the same word.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("file");
        QTest::newRow("traditional Chinese")
            << u"經典"_qs << u"sectionContent"_qs << u"经典"_qs << u"search_marked_traditional.png"_qs;
        QTest::newRow("Arabic, alef without hamza")
            << u"الاخرة"_qs << u"versesParagraph"_qs << u"ٱلۡأٓخِرَةِ"_qs << u"search_marked_alef.png"_qs;
    }
    void searchMarksTheMatch()
    {
        QFETCH(QString, query);
        QFETCH(QString, item);
        QFETCH(QString, shown);
        QFETCH(QString, file);
        NavigationFrame frame;
        QVERIFY(QTest::qWaitForWindowExposed(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        (void)frame.navigation().pushNamed(QStringLiteral("/search"), query);
        QVERIFY(frame.waitUntilSettled());
        QTRY_VERIFY(frame.find(QStringLiteral("searchResultCardSlot")));
        // The expected number comes straight from the repository, so the test holds for whatever
        // content was generated, provided there is at least one match.
        const qint64 count = await(frame.container->read(rangeRepositoryProvider).searchResultCount(query));
        QVERIFY(count > 0);
        QTRY_COMPARE(frame.find(QStringLiteral("searchHeaderCount"))->property("text").toString(),
                     QString::number(count));
        QQuickItem *card = frame.find(QStringLiteral("searchResultCardSlot"));
        // The opening tag must stand directly before the shown word, so a mark that starts a
        // letter too early or too late does not pass.
        const QString mark =
            QStringLiteral("<span style=\"background-color:%1;\">").arg(QLatin1String(SearchHighlight::kColor));
        QQuickItem *text = nullptr;
        // The lookup is repeated on every try, and the assignment leaves the found item in text
        // for the scrolling below.
        QTRY_VERIFY((text = frame.find(item, card)) && text->property("text").toString().contains(mark + shown));
        // The marked text in view, a little below the header.
        QQuickItem *list = frame.find(QStringLiteral("searchList"));
        // Mapping into the list's content item gives a position in contentY units. Taking off 120
        // leaves the text that far below the top edge.
        if (item == QLatin1String("sectionContent"))
            list->setProperty(
                "contentY", text->mapToItem(list->property("contentItem").value<QQuickItem *>(), QPointF()).y() - 120);
        QTest::qWait(300);
        QVERIFY(!TestEnvironment::saveImage(frame.view->grabWindow(), file).isEmpty());
    }
};

QTEST_MAIN(NavigationScreenshotTest)
#include "navigation_screenshot_test.moc"
