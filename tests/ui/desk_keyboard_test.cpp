/*
 * Sends real key presses to an active reading window and checks what they do to navigation,
 * scrolling, focus, text size and the help sheet; it also covers the copy action and the dark
 * colours. The tests first call ready, since shortcuts reach nothing in a window without focus,
 * then open a page and wait for its content before pressing. The press helper settles the window
 * after the key, so most state can be read right away, and slower changes are polled. Sizes are
 * compared with values measured before the change, so the tests do not depend on the base font.
 */
#include "reading_frame.h"

#include "core/presentation/components/keyboard_shortcuts.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/domain/repositories/verse_repository.h"
#include "features/settings/presentation/providers/arabic_size_provider.h"
#include "features/settings/presentation/providers/font_size_provider.h"
#include "features/settings/presentation/providers/theme_mode_provider.h"

#include <QClipboard>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

using namespace mirvale;

// Every listed shortcut on a real window, and the dark page, saved for a person to look at.
class DeskKeyboardTest : public QObject
{
    Q_OBJECT

    static QObject *watchOf(QQuickItem *page) { return page->property("watch").value<QObject *>(); }

    // The order matters: the window must be exposed before it can be activated, and active before
    // a key press counts. False from any step ends the calling test at its QVERIFY.
    static bool ready(ReadingFrame &frame)
    {
        if (!QTest::qWaitForWindowExposed(frame.view.get()))
            return false;
        // Shortcuts act in the active window only.
        frame.view->requestActivate();
        return QTest::qWaitForWindowActive(frame.view.get()) && frame.waitUntilSettled();
    }

    // Returns the page once its first card exists, or null if the page or a card fails to appear
    // within five seconds. Tests look for items inside the cards right afterwards and would miss
    // them without this wait.
    static QQuickItem *openChapter(ReadingFrame &frame, int chapter)
    {
        QQuickItem *page = frame.open(QStringLiteral("/chapter"), chapter);
        // The null check stands first, so the search runs in a page that really opened.
        if (!page
            || !QTest::qWaitFor([&] { return frame.find(QStringLiteral("rangeDetails"), page) != nullptr; }, 5000))
            return nullptr;
        return page;
    }

    static void press(ReadingFrame &frame, const QString &sequence)
    {
        const QKeySequence keys(sequence);
        // A text that gives no key ends the helper here, before keys[0] is read.
        QVERIFY(!keys.isEmpty());
        // One combination is sent, the first of the sequence; it is split into key and modifiers
        // because keyClick takes them apart. Ctrl+G becomes the G key with the control modifier.
        const QKeyCombination combination = keys[0];
        QTest::keyClick(frame.view.get(), combination.key(), combination.keyboardModifiers());
        frame.settle();
    }

    static QQuickItem *focusItem(ReadingFrame &frame) { return frame.view->activeFocusItem(); }

    // The same colour to the eye: a step or two in a channel is left to blending.
    static bool looksLike(const QColor &seen, const QColor &wanted)
    {
        // Each channel may differ by two: a wanted red of 18 accepts 16 to 20.
        return std::abs(seen.red() - wanted.red()) <= 2 && std::abs(seen.green() - wanted.green()) <= 2
            && std::abs(seen.blue() - wanted.blue()) <= 2;
    }

private slots:
    void initTestCase() { prepareAppearance(); }

    void everyEntryHasKeysAndAText()
    {
        ReadingFrame frame;
        QVERIFY(ready(frame));
        // An instance is made over the frame's container for the entries the help sheet shows; the
        // static list is the source they are compared with, one entry for each shortcut.
        KeyboardShortcuts shortcuts(frame.container.get());
        const QVariantList entries = shortcuts.entries();
        QCOMPARE(entries.size(), KeyboardShortcuts::all().size());
        for (const QVariant &entry : entries) {
            const QVariantMap map = entry.toMap();
            QVERIFY2(!map.value("keys").toString().isEmpty(), qPrintable(map.value("action").toString()));
            // A translated description, not its key.
            QVERIFY2(!map.value("description").toString().startsWith("shortcut_"),
                     qPrintable(map.value("action").toString()));
        }
        // An action that is not listed gives an empty list of keys.
        QVERIFY(KeyboardShortcuts::sequences("nothing").isEmpty());
        // Space belongs to the recitation.
        for (const KeyboardShortcuts::Entry &entry : KeyboardShortcuts::all())
            QVERIFY(!entry.sequences.contains("Space"));
    }

    void searchOpensAndEscapeCloses()
    {
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QVERIFY(openChapter(frame, 2));
        press(frame, "Ctrl+F");
        // The search is limited to the top screen, the one the shortcut has to act on.
        QQuickItem *field = frame.find("searchField", frame.topScreen());
        QVERIFY(field);
        // The field exists before it takes the focus, so the focus is polled for.
        QTRY_COMPARE(focusItem(frame), field);
        press(frame, "Esc");
        QTRY_VERIFY(!frame.find("searchField", frame.topScreen()));
        // The title coming back shows that the bar has returned to its normal state and has not
        // merely lost the field.
        QVERIFY(frame.find("appBarTitleText", frame.topScreen()));
    }

    void escapeClosesTheSearchResults()
    {
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QVERIFY(openChapter(frame, 2));
        auto ignored = frame.navigation().pushNamed("/search", QString::fromUtf8("真主"));
        QVERIFY(frame.waitUntilSettled());
        // The chapter and the results above it make two. Checking this first gives the drop to 1
        // after Escape its meaning.
        QCOMPARE(frame.navigation().depth(), 2);
        press(frame, "Esc");
        QTRY_COMPARE(frame.navigation().depth(), 1);
    }

    void goToVerseTakesTheFocus_data()
    {
        // The shortcut is tried on both kinds of page that have the field.
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("argument");
        QTest::newRow("chapter") << "/chapter" << 2;
        QTest::newRow("range") << "/range" << 3;
    }

    void goToVerseTakesTheFocus()
    {
        QFETCH(QString, route);
        QFETCH(int, argument);
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *page = frame.open(route, argument);
        QVERIFY(page);
        QTRY_VERIFY(frame.find("goToVerseField", page));
        // Had the field the focus already, the key press would prove nothing.
        QVERIFY(focusItem(frame) != frame.find("goToVerseField", page));
        press(frame, "Ctrl+G");
        // The field is looked up again on each poll, so the comparison is with the item that is
        // there at that moment.
        QTRY_COMPARE(focusItem(frame), frame.find("goToVerseField", page));
    }

    void altLeftGoesBack()
    {
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QVERIFY(openChapter(frame, 2));
        auto ignored = frame.navigation().pushNamed("/range", 3);
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.navigation().depth(), 2);
        press(frame, "Alt+Left");
        QTRY_COMPARE(frame.navigation().depth(), 1);
        // Going back has to be over before the next press; a key sent in the middle of the change
        // would not test a page that is alone on the stack.
        QVERIFY(frame.waitUntilSettled());
        // The only page has nowhere to go back to.
        press(frame, "Alt+Left");
        QCOMPARE(frame.navigation().depth(), 1);
    }

    void keysScrollThePage_data()
    {
        QTest::addColumn<QString>("keys");
        // The kind of move expected from a start in the middle: down and up need just a change in
        // that direction, top and bottom need the very end.
        QTest::addColumn<QString>("expected"); // down, up, top, bottom
        QTest::newRow("Down") << "Down"
                              << "down";
        QTest::newRow("Page Down") << "PgDown"
                                   << "down";
        QTest::newRow("End") << "End"
                             << "bottom";
        QTest::newRow("Up") << "Up"
                            << "up";
        QTest::newRow("Page Up") << "PgUp"
                                 << "up";
        QTest::newRow("Home") << "Home"
                              << "top";
    }

    void keysScrollThePage()
    {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *page = frame.open("/range", 3);
        // The arrows appear with the range's content, so waiting for them gives the scroller its
        // real height before it is measured.
        QTRY_VERIFY(frame.find("rangeArrows", page));
        QQuickItem *scroller = frame.find("rangeScroller", page);
        QVERIFY(scroller);
        // The topmost contentY is not always 0: with an origin of 0 and a top margin of 16 it is
        // -16.
        const qreal top = scroller->property("originY").toReal() - scroller->property("topMargin").toReal();
        // The test starts 300 below the top, so 400 more than the view's height leaves at least
        // 100 to go downwards. A view 700 high needs content of more than 1100.
        QTRY_VERIFY(scroller->property("contentHeight").toReal() > scroller->height() + 400);
        // Start in the middle, so that both ways have room.
        const qreal middle = top + 300;
        // Setting the position directly avoids a scrolling animation that could still be running
        // when the key arrives.
        scroller->setProperty("contentY", middle);
        press(frame, keys);
        // The value is read once, after the press has settled. The end of the page is polled for
        // instead, through the scroller's own flag.
        const qreal y = scroller->property("contentY").toReal();
        if (expected == "down")
            QVERIFY2(y > middle, qPrintable(QString::number(y)));
        else if (expected == "up")
            QVERIFY2(y < middle, qPrintable(QString::number(y)));
        else if (expected == "top")
            QCOMPARE(y, top);
        else
            QTRY_VERIFY(scroller->property("atYEnd").toBool());
    }

    void ctrlArrowsMoveThroughRangesOfTheChapter()
    {
        ReadingFrame frame;
        QVERIFY(ready(frame));
        const QList<Range> ranges = await(frame.container->read(rangeRepositoryProvider).getChapterRanges(2));
        // Three ranges are needed: the test starts at the second, goes on to the third and then
        // back to the first.
        QVERIFY(ranges.size() > 2);
        QQuickItem *navigator = frame.open("/range", int(ranges.at(1).id()));
        QVERIFY(navigator);
        // The navigator tells which range is current, while the screen inside it holds the
        // content; the test reads the first and waits on the second.
        QQuickItem *page = frame.find("rangeScreen", navigator);
        QTRY_VERIFY(frame.find("rangeArrows", page));
        press(frame, "Ctrl+Right");
        QTRY_COMPARE(navigator->property("currentRangeId").toLongLong(), ranges.at(2).id());
        // The current id can change before the new range has been filled in. The arrows show that
        // the page is complete and ready for the next press.
        QTRY_VERIFY(frame.find("rangeArrows", page));
        press(frame, "Ctrl+Left");
        QTRY_COMPARE(navigator->property("currentRangeId").toLongLong(), ranges.at(1).id());
        QTRY_VERIFY(frame.find("rangeArrows", page));
        press(frame, "Ctrl+Left");
        QTRY_COMPARE(navigator->property("currentRangeId").toLongLong(), ranges.at(0).id());
        QTRY_VERIFY(frame.find("rangeArrows", page));
        // The first range of the chapter has no previous one: the page stays.
        press(frame, "Ctrl+Left");
        // There is no change to poll for when nothing should happen, so a fixed pause gives a
        // wrong move time to show itself.
        QTest::qWait(200);
        QCOMPARE(navigator->property("currentRangeId").toLongLong(), ranges.at(0).id());
    }

    void ctrlArrowsMoveThroughChapters()
    {
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QVERIFY(openChapter(frame, 2));
        press(frame, "Ctrl+Right");
        // While chapters change there may be no page. The 0 used then equals no chapter's number,
        // so the poll just goes on.
        QTRY_COMPARE(frame.page() ? frame.page()->property("chapterNumber").toInt() : 0, 3);
        QVERIFY(frame.waitUntilSettled());
        press(frame, "Ctrl+Left");
        QTRY_COMPARE(frame.page() ? frame.page()->property("chapterNumber").toInt() : 0, 2);
        // A depth of 1 shows that the next chapter takes the place of the last one and does not
        // pile up on it.
        QCOMPARE(frame.navigation().depth(), 1);
    }

    void textSizeKeys_data()
    {
        QTest::addColumn<QStringList>("presses");
        // The factor after all presses, starting from 1.0. Upwards the steps are 1.2 and 1.4, and
        // a third press stays at 1.4; downwards they begin at 0.8 and end at 0.7, so the steps are
        // not of equal size.
        QTest::addColumn<double>("multiplier");
        QTest::newRow("larger") << QStringList{"Ctrl+="} << 1.2;
        QTest::newRow("larger twice") << QStringList{"Ctrl+=", "Ctrl+="} << 1.4;
        QTest::newRow("larger stops at the end") << QStringList{"Ctrl+=", "Ctrl+=", "Ctrl+="} << 1.4;
        QTest::newRow("smaller") << QStringList{"Ctrl+-"} << 0.8;
        QTest::newRow("smaller stops at the end") << QStringList{"Ctrl+-", "Ctrl+-", "Ctrl+-"} << 0.7;
        QTest::newRow("back to normal") << QStringList{"Ctrl+-", "Ctrl+0"} << 1.0;
    }

    void textSizeKeys()
    {
        QFETCH(QStringList, presses);
        QFETCH(double, multiplier);
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *page = openChapter(frame, 2);
        QVERIFY(page);
        QQuickItem *content = frame.find("sectionContent", page);
        QVERIFY(content);
        // The size is measured before any press and the result is compared in proportion: 16
        // points at 1.2 must become 19.2.
        const qreal before = content->property("font").value<QFont>().pointSizeF();
        for (const QString &keys : presses)
            press(frame, keys);
        FontSizeNotifier &size = frame.container->read(fontSizeProvider);
        // The setting is checked before the text, so a failure tells whether the shortcut or the
        // display of the size is at fault. QCOMPARE allows for rounding in floating-point values.
        QTRY_COMPARE(size.multiplier(), multiplier);
        QTRY_COMPARE(content->property("font").value<QFont>().pointSizeF(), before * multiplier);
    }

    void helpListsEveryShortcut_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("F1") << "F1";
        QTest::newRow("Ctrl+/") << "Ctrl+/";
    }

    void helpListsEveryShortcut()
    {
        QFETCH(QString, keys);
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QVERIFY(openChapter(frame, 2));
        press(frame, keys);
        QTRY_VERIFY(frame.find("shortcutsSheet"));
        for (const KeyboardShortcuts::Entry &entry : KeyboardShortcuts::all())
            QVERIFY2(frame.find(QStringLiteral("shortcutRow_") + QLatin1String(entry.action)), entry.action);
        // The sheet is an entry on the root stack, above the navigation that holds the chapter.
        QCOMPARE(frame.navigation().rootDepth(), 2);
        // While the sheet is open the page's keys rest: Ctrl+F opens no search behind it.
        press(frame, "Ctrl+F");
        // No root is given, so a search opened behind the sheet would be found too.
        QVERIFY(!frame.find("searchField"));
        press(frame, "Esc");
        QTRY_COMPARE(frame.navigation().rootDepth(), 1);
        QTRY_VERIFY(!frame.find("shortcutsSheet"));
    }

    void tabShowsAFocusRingAndButtonsAreNamed()
    {
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *page = openChapter(frame, 2);
        QVERIFY(page);
        QQuickItem *share = frame.find("shareButton", page);
        QVERIFY(share);
        // The label is the button's name in words; a button that shows just an icon has no other
        // text.
        QCOMPARE(share->property("label").toString(), QString::fromUtf8("分享"));
        QVERIFY(frame.find("searchButton"));
        QCOMPARE(frame.find("searchButton")->property("label").toString(), QString::fromUtf8("搜索"));
        // A click gives no ring; Tab moves the focus to a button, which shows one.
        const QList<QQuickItem *> rings = frame.findAll("focusRing", nullptr, quick_items::Visibility::Any);
        QVERIFY(!rings.isEmpty());
        for (QQuickItem *ring : rings)
            QVERIFY(!ring->isVisible());
        QQuickItem *focusedButton = nullptr;
        // Focus may pass through items that are not buttons, so Tab is repeated until an item with
        // a non-empty label has it. The limit of 30 makes a page without such a button fail and
        // not loop for good.
        for (int i = 0; i < 30 && !focusedButton; ++i) {
            press(frame, "Tab");
            QQuickItem *focused = focusItem(frame);
            if (focused && focused->property("label").isValid() && !focused->property("label").toString().isEmpty())
                focusedButton = focused;
        }
        QVERIFY(focusedButton);
        // The search is limited to the focused button: a ring shown elsewhere does not count.
        QTRY_VERIFY(frame.find("focusRing", focusedButton));
    }

    // The Arabic size moves the verses alone; the text size moves both.
    void arabicAndTextSizesAreSeparate()
    {
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *page = openChapter(frame, 2);
        QVERIFY(page);
        QQuickItem *verses = frame.find("versesPanel", page);
        QQuickItem *content = frame.find("sectionContent", page);
        QVERIFY(verses && content);
        const qreal verseSize = verses->property("verseSize").toReal();
        const qreal textSize = content->property("font").value<QFont>().pointSizeF();
        // Step 4 stands for a factor of 1.3 and step 0, used further down, for 0.8.
        await(frame.container->read(arabicSizeProvider).setStep(4));
        QTRY_COMPARE(verses->property("verseSize").toReal(), verseSize * 1.3);
        // Checked after the verses have changed, so the text had its chance to follow and did not.
        QCOMPARE(content->property("font").value<QFont>().pointSizeF(), textSize);
        press(frame, "Ctrl+=");
        QTRY_COMPARE(content->property("font").value<QFont>().pointSizeF(), textSize * 1.2);
        // The two factors multiply: 1.3 × 1.2 makes the verses 1.56 times their first size.
        QTRY_COMPARE(verses->property("verseSize").toReal(), verseSize * 1.3 * 1.2);
        await(frame.container->read(arabicSizeProvider).setStep(0));
        // The Arabic step replaces the one before it and the text size stays in force: 0.8 × 1.2 =
        // 0.96 of the first size.
        QTRY_COMPARE(verses->property("verseSize").toReal(), verseSize * 0.8 * 1.2);
        QCOMPARE(content->property("font").value<QFont>().pointSizeF(), textSize * 1.2);
    }

    // The card's copy action puts the range on the clipboard as plain text, line by line.
    void copyTakesTheRangeAsPlainText()
    {
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *page = frame.open("/range", 3);
        QTRY_VERIFY(frame.find("rangeArrows", page));
        const Range range = await(frame.container->read(rangeRepositoryProvider).getSingle(3));
        const QList<Verse> verses = await(frame.container->read(verseRepositoryProvider).get(3));
        QVERIFY(!verses.isEmpty());
        // Text left on the clipboard would end the wait below before the click had done anything.
        QGuiApplication::clipboard()->clear();
        QQuickItem *copy = frame.find("copyButton", page);
        QVERIFY(copy);
        QCOMPARE(copy->property("label").toString(), QString::fromUtf8("复制"));
        frame.click(copy);
        QTRY_VERIFY(!QGuiApplication::clipboard()->text().isEmpty());
        const QStringList lines = QGuiApplication::clipboard()->text().split("\r\n");
        // The least that can be there: the subject, one line per verse, one line of translation
        // and the address at the end.
        QVERIFY2(lines.size() >= verses.size() + 3, qPrintable(lines.join('|')));
        QCOMPARE(lines.first(), frame.find("subjectText", page)->property("text").toString());
        const QString digits = QString::fromUtf8("٠١٢٣٤٥٦٧٨٩");
        for (int i = 0; i < verses.size(); ++i) {
            QString number;
            // Each digit of the number is swapped for the Arabic-Indic one at the same place in
            // the row, so 10 becomes ١٠.
            for (const QChar c : QString::number(verses.at(i).order()))
                number += digits.at(c.digitValue());
            QCOMPARE(lines.at(1 + i), verses.at(i).content().trimmed() + " (" + number + ")");
        }
        // The translation is optional and is dereferenced below, so its presence has to be certain
        // first.
        QVERIFY(range.hasTranslation() && range.translation().translation());
        const QString translation = lines.mid(1 + verses.size(), lines.size() - verses.size() - 2).join(" ");
        QVERIFY(!translation.isEmpty());
        QVERIFY(!translation.contains('<'));
        // The stored translation without its markup and escaped line breaks; spacing aside, the same text.
        const auto bare = [](QString text) {
            // The escapes go before the single backslashes. In the other order a backslash
            // followed by n would leave a stray n in the text. Both sides pass through the same
            // steps, so they are compared letter by letter without spacing.
            return text.remove(QRegularExpression("<[^>]*>"))
                .remove(QRegularExpression("\\\\[rn]"))
                .remove('\\')
                .remove(QRegularExpression("\\s"));
        };
        QCOMPARE(bare(translation), bare(*range.translation().translation()));
        // The last line gives chapter and verses with a plain hyphen, then an address that must
        // end in the range's id. The host is left open, so the test does not depend on where the
        // app is served.
        QVERIFY(QRegularExpression(QString("^%1:%2-%3 https?://.+/app/range/3$")
                                       .arg(range.chapterNumber())
                                       .arg(range.fromVerseNumber())
                                       .arg(range.toVerseNumber()))
                    .match(lines.last())
                    .hasMatch());
    }

    // The dark page for a person to look at (docs/images keeps a copy), with its colours checked.
    void nightReadingScreenshot()
    {
        // The size is fixed so that the saved picture has the same layout on each run.
        ReadingFrame frame(QSize(1280, 800));
        QVERIFY(ready(frame));
        frame.container->read(themeModeProvider).select(int(ThemeMode::Dark));
        QQuickItem *page = frame.open("/range", 3);
        QTRY_VERIFY(frame.find("rangeArrows", page));
        // The verses must be on the page before the picture is taken, or it would show an
        // unfinished card.
        QTRY_VERIFY(!frame.find("versesParagraph", page)->property("text").toString().isEmpty());
        QTRY_COMPARE(frame.topScreen()->property("color").value<QColor>(), QColor(0x12, 0x13, 0x16));
        // The page is dark and the title bar a dimmed amber, once the page's slide and fade have ended.
        QQuickItem *navigator = frame.find(QStringLiteral("contentNavigator"));
        QVERIFY(navigator);
        QTRY_VERIFY(!navigator->property("busy").toBool());
        frame.settle();
        QImage shot;
        QColor corner;
        QColor bar;
        // Takes a new picture on each poll and leaves it, with both colours, in the outer
        // variables. The failure message and the saved file therefore belong to the last picture
        // taken.
        const auto shown = [&] {
            shot = frame.view->grabWindow();
            // The points are worked out from the picture's own size, which can differ from the
            // window's on a scaled screen. At 1280 by 800 they are 1270, 790 for the page and 640,
            // 10 for the bar.
            corner = shot.pixelColor(shot.width() - 10, shot.height() - 10);
            bar = shot.pixelColor(shot.width() / 2, 10);
            return looksLike(corner, QColor(0x12, 0x13, 0x16)) && looksLike(bar, QColor(0x8A, 0x5A, 0x14));
        };
        QTRY_VERIFY2(shown(), qPrintable(corner.name() + QLatin1Char(' ') + bar.name()));
        // Saved after the colours have passed, so the file shows the picture that was checked; an
        // empty path means that saving failed.
        QVERIFY(!TestEnvironment::saveImage(shot, QStringLiteral("night_reading_range.png")).isEmpty());
        // Back to light: the light page's colours return.
        frame.container->read(themeModeProvider).select(int(ThemeMode::Light));
        // The page is still open, so this shows that a change of theme reaches a page already on
        // screen. Its colour property is enough here, without another picture.
        QTRY_COMPARE(frame.topScreen()->property("color").value<QColor>(), QColor(0xEE, 0xF2, 0xF6));
    }
};

// Builds this test as a program of its own, with the moc output included below for the class
// defined here.
QTEST_MAIN(DeskKeyboardTest)
#include "desk_keyboard_test.moc"
