/*
 * Drives the bookmark features through a real reading window and checks each result on screen, in
 * the shelf or in the store's file. The tests start from a new frame, act by click, key press or a
 * direct call on the shelf, and then poll, because toasts, pages and store writes arrive after the
 * call that caused them. Screen state is read from items found by object name. Stored state is
 * read back through a second store on the same path, which shows that a change reached the disk
 * and not just memory. Tests with a _data twin run once per row, with a new frame for each row.
 */
#include "reading_frame.h"

#include "features/study/data/study_store.h"
#include "features/bookmarks/presentation/providers/bookmarks_provider.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/presentation/components/reading/chapter_watch.h"
#include "features/enterpretations/presentation/models/range_card.h"

#include <QtTest>

using namespace mirvale;

namespace {

// Chinese text in the expectations has to be decoded as UTF-8 before it can equal a QString read
// from an item.
QString s(const char *utf8) { return QString::fromUtf8(utf8); }
// A missing item reads as an empty string, so a failed lookup shows up as a failed comparison and
// not as a crash.
QString text(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }

} // namespace

// The helpers are static and keep nothing between tests; what they need comes from the frame
// passed in. Counts such as one bookmark after one toggle rely on a new frame starting with an
// empty shelf.
class BookmarksUiTest : public QObject
{
    Q_OBJECT

    static StudyStore &store(ReadingFrame &frame) { return frame.container->read(studyStoreProvider); }
    // The shelf belongs to the frame's container, so the reference must not outlive the frame.
    // Going through the container gives the test the same shelf that the window's buttons and
    // lists work with.
    static BookmarkShelf &shelf(ReadingFrame &frame) { return frame.container->read(bookmarkShelfProvider); }
    // What the store's file holds once the shelf's writes are done, read through a connection of its own.
    static QList<Bookmark> onDisk(ReadingFrame &frame)
    {
        // The flush has to come before the file is opened; without it a write still under way
        // would be missed and the count would depend on timing.
        shelf(frame).flush();
        // The second store is a temporary that is gone at the end of the statement, so no extra
        // connection stays open while the test goes on.
        return StudyStore(store(frame).path()).all();
    }

    static Range range(ReadingFrame &frame, qint64 id)
    {
        // The repository answers later; await holds the test here until the range has arrived, so
        // callers can use it as a plain value.
        return await(frame.container->read(rangeRepositoryProvider).getSingle(id));
    }

    static QString toast(ReadingFrame &frame)
    {
        // The search covers the whole window, as a toast is not part of a page. With no toast the
        // result is empty, which lets QTRY_COMPARE go on polling. A toast left from an earlier
        // step would match as well, so successive waits within a test expect different texts.
        QQuickItem *item = frame.find(QStringLiteral("toast"));
        return item ? item->property("text").toString() : QString();
    }

    static QQuickItem *openSheet(ReadingFrame &frame)
    {
        // Null is returned when the menu entry cannot be chosen or the sheet does not appear, and
        // callers check for it with QVERIFY.
        if (!frame.chooseFromMoreMenu(10))
            return nullptr;
        // The QVERIFY and QTRY macros leave a function with a bare return, which a helper that
        // returns a pointer cannot use, so this one polls with qWaitFor for up to five seconds.
        if (!QTest::qWaitFor([&] { return frame.find(QStringLiteral("bookmarksSheet")) != nullptr; }, 5000))
            return nullptr;
        // The sheet is looked up again after settling, so the caller gets the item as it stands
        // once the opening is over.
        frame.settle();
        return frame.find(QStringLiteral("bookmarksSheet"));
    }

private slots:
    void initTestCase() { prepareAppearance(); }

    // The card's button adds a bookmark for its range and takes it away again, saying so each time;
    // its icon, tooltip and accessible name follow.
    void cardButtonTogglesWithAToast()
    {
        ReadingFrame frame;
        QQuickItem *page = frame.open(QStringLiteral("/range"), 3);
        QVERIFY(page);
        // The page can be there before its card has been filled, so the button is polled for first
        // and fetched afterwards.
        QTRY_VERIFY(frame.find(QStringLiteral("bookmarkButton"), page));
        QQuickItem *button = frame.find(QStringLiteral("bookmarkButton"), page);
        QCOMPARE(button->property("iconName").toString(), QStringLiteral("bookmark_border"));
        QCOMPARE(button->property("label").toString(), s("加入书签"));
        // Beside the copy button.
        QQuickItem *copy = frame.find(QStringLiteral("copyButton"), page);
        // Sharing a parent item is what shows that the two buttons stand in the same row of
        // actions.
        QCOMPARE(button->parentItem(), copy->parentItem());

        frame.click(button);
        QTRY_COMPARE(toast(frame), s("已加入书签"));
        // The icon is polled for because the button follows the shelf; once it has changed, the
        // label is expected to have changed with it and is compared at once.
        QTRY_COMPARE(button->property("iconName").toString(), QStringLiteral("bookmark"));
        QCOMPARE(button->property("label").toString(), s("移除书签"));
        // The range comes from the repository, independently of the page. The bookmark is compared
        // by chapter, verses and subject, since those are what it is found by later, not by the
        // range's id.
        const Range shown = range(frame, 3);
        const QList<Bookmark> kept = onDisk(frame);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().chapterNumber, shown.chapterNumber());
        QCOMPARE(kept.first().fromVerse, shown.fromVerseNumber());
        QCOMPARE(kept.first().toVerse, shown.toVerseNumber());
        QCOMPARE(kept.first().subject, RangeCard::subjectText(shown));
        // In the user's data folder, a file of its own.
        QVERIFY2(store(frame).path().startsWith(frame.home() + QStringLiteral("/data/")),
                 qPrintable(store(frame).path()));

        // The same button item is clicked again, so the card must update its button in place and
        // not build a new one.
        frame.click(button);
        QTRY_COMPARE(toast(frame), s("已移除书签"));
        QTRY_COMPARE(button->property("iconName").toString(), QStringLiteral("bookmark_border"));
        QVERIFY(onDisk(frame).isEmpty());
    }

    // The list from the more menu: newest first with chapter, verses and subject; a row opens its
    // range and closes the list; the bin removes one.
    void listFromTheMenu()
    {
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *sheet = openSheet(frame);
        QVERIFY(sheet);
        // The empty notice and the rows exclude each other: an empty shelf shows the notice and no
        // row, and a filled one, further down, shows rows and no notice.
        QVERIFY(frame.find(QStringLiteral("bookmarksEmpty"), sheet));
        QVERIFY(frame.findAll(QStringLiteral("bookmarkRow"), sheet).isEmpty());
        frame.click(frame.find(QStringLiteral("bookmarksClose"), sheet));
        // The open sheet counts as a second entry on the root stack, so depth 1 means it has
        // closed. Without this wait the next openSheet could find the old sheet while it is still
        // leaving.
        QTRY_COMPARE(frame.navigation().rootDepth(), 1);

        const Range older = range(frame, 3);
        const Range newer = range(frame, 10);
        // The order of these two calls decides the order of the list: range 3 is added first and
        // is the older one, range 10 follows and must come out on top.
        QVERIFY(shelf(frame).toggle(RangeCard::of(older)));
        QVERIFY(shelf(frame).toggle(RangeCard::of(newer)));
        sheet = openSheet(frame);
        QVERIFY(sheet);
        QVERIFY(!frame.find(QStringLiteral("bookmarksEmpty"), sheet));
        const QList<QQuickItem *> titles = frame.findAll(QStringLiteral("bookmarkTitle"), sheet);
        QCOMPARE(titles.size(), 2);
        // Builds the verse part of a title with an en dash, not a hyphen: range 3 gives 2:8–20.
        const auto title = [](const Range &r) {
            return QStringLiteral("%1:%2–%3").arg(r.chapterNumber()).arg(r.fromVerseNumber()).arg(r.toVerseNumber());
        };
        // Titles begin with the chapter's name, so the verse part is compared at the end and the
        // name, for the older one, at the start.
        QVERIFY2(text(titles.at(0)).endsWith(title(newer)), qPrintable(text(titles.at(0))));
        QVERIFY2(text(titles.at(1)).endsWith(title(older)), qPrintable(text(titles.at(1))));
        QVERIFY2(text(titles.at(1)).startsWith(s("第二章 黄牛章")), qPrintable(text(titles.at(1))));
        const QList<QQuickItem *> subjects = frame.findAll(QStringLiteral("bookmarkSubject"), sheet);
        QCOMPARE(text(subjects.at(0)), RangeCard::subjectText(newer));
        QCOMPARE(text(subjects.at(1)), RangeCard::subjectText(older));

        // Row 1 is the older bookmark, so the page that opens must show range 3. Picking the
        // second row also proves that a row opens its own range and not just the first.
        frame.click(frame.findAll(QStringLiteral("bookmarkRow"), sheet).at(1));
        QTRY_COMPARE(frame.navigation().rootDepth(), 1);
        QTRY_COMPARE(frame.navigation().routeNames().last(), QStringLiteral("/range"));
        QVERIFY(frame.waitUntilSettled());
        // The page is asked for again on each poll, because opening the range has replaced what
        // was shown before.
        QTRY_COMPARE(frame.page()->property("currentRangeId").toLongLong(), older.id());

        sheet = openSheet(frame);
        QVERIFY(sheet);
        // Bin 0 belongs to the newer bookmark. The list stays open and drops that row, which
        // leaves the older title as the single one to be found.
        frame.click(frame.findAll(QStringLiteral("bookmarkRemove"), sheet).at(0));
        QTRY_COMPARE(toast(frame), s("已移除书签"));
        QTRY_COMPARE(frame.findAll(QStringLiteral("bookmarkRow"), sheet).size(), 1);
        QVERIFY(text(frame.find(QStringLiteral("bookmarkTitle"), sheet)).endsWith(title(older)));
    }

    // Ctrl+D bookmarks the range in view, on a range's page and in a chapter alike, and takes it away.
    // Every verse bookmarked: the list opens holding them all but makes only the rows in view, and
    // scrolled to its end shows the oldest.
    void aFullListMakesOnlyTheRowsInView()
    {
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        // The file is written by hand and imported in one go, which fills the shelf without
        // thousands of separate toggles.
        QByteArray file = "{\"format\": \"mirvale-bookmarks\", \"version\": 1, \"bookmarks\": [";
        int made = 0;
        // The placeholder %3 stands twice and one arg call fills both, so each bookmark covers a
        // single verse. The time falls by a second per verse: 1:1 gets 6236 seconds, or 01:43:56,
        // and 114:6 gets one second, or 00:00:01. Newest first therefore means the order of the
        // chapters, with 114:6 last.
        for (int chapter = 1; chapter <= StudyStore::kMaxChapter; ++chapter)
            for (int verse = 1; verse <= StudyStore::verseCount(chapter); ++verse, ++made)
                file += QStringLiteral("%1{\"chapter\": %2, \"fromVerse\": %3, \"toVerse\": %3, "
                                       "\"createdAt\": \"2026-01-01T%4.000Z\"}")
                            .arg(made ? "," : "")
                            .arg(chapter)
                            .arg(verse)
                            .arg(QTime(0, 0).addSecs(6236 - made).toString("HH:mm:ss"))
                            .toUtf8();
        file += "]}";
        QFile out(frame.home() + "/all.json");
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
        // Closing writes out what is still buffered; the import opens the file by its name and
        // would otherwise read it cut short.
        out.close();
        // True means that the import was accepted, not that it is done, which is why the count is
        // polled for on the next line.
        QVERIFY(shelf(frame).importFrom(QUrl::fromLocalFile(out.fileName())));
        QTRY_COMPARE(shelf(frame).count(), 6236);

        QQuickItem *sheet = openSheet(frame);
        QVERIFY(sheet);
        QQuickItem *list = frame.find(QStringLiteral("bookmarksList"), sheet);
        QVERIFY(list);
        // This is the number of entries in the model. The number of row items built for them is
        // measured separately below.
        QCOMPARE(list->property("count").toInt(), 6236);
        const int shown = int(frame.findAll(QStringLiteral("bookmarkRow"), sheet).size());
        // The exact number depends on the height of the window, so the bounds are loose: more than
        // 3 proves that rows are really shown, fewer than 100 that the other thousands were not
        // built.
        QVERIFY2(shown > 3 && shown < 100, qPrintable(QString::number(shown)));
        // The method belongs to the QML list and is called by name, as there is no C++ type for it
        // here.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        frame.settle();
        // The titles are collected again on every call, since scrolling makes and drops row items
        // and pointers from before the jump may be gone. A single verse is still written with both
        // ends, as 6–6.
        const auto oldestShown = [&] {
            const QList<QQuickItem *> titles = frame.findAll(QStringLiteral("bookmarkTitle"), sheet);
            return std::any_of(titles.cbegin(), titles.cend(),
                               [](QQuickItem *title) { return text(title).endsWith(QString::fromUtf8("114:6–6")); });
        };
        QTRY_VERIFY(oldestShown());
        // The limit must hold after the jump too: the rows passed on the way may not pile up.
        QVERIFY(frame.findAll(QStringLiteral("bookmarkRow"), sheet).size() < 100);
    }

    // The places are shared rows from the frame; each gives a route, its argument and whether to
    // scroll past the introduction.
    void ctrlDTogglesTheRangeInView_data() { ReadingFrame::placesOfTheRangeInView(); }
    void ctrlDTogglesTheRangeInView()
    {
        QFETCH(QString, route);
        QFETCH(int, argument);
        QFETCH(bool, pastIntroduction);
        ReadingFrame frame;
        QQuickItem *page = frame.openWith(route, argument, QStringLiteral("bookmarkButton"));
        QVERIFY(page);
        // The first card at the top of the view, past the chapter's introduction.
        QQuickItem *list = frame.find(QStringLiteral("chapterList"), page);
        // A range's page has no chapter list, so list is null there and both branches are skipped.
        if (list && pastIntroduction) {
            auto *content = list->property("contentItem").value<QQuickItem *>();
            QQuickItem *card = frame.find(QStringLiteral("rangeDetails"), page);
            // The card's top is mapped into the content item's coordinates, the ones contentY is
            // measured in. A card that starts 900 down the content gives contentY 900, which puts
            // its top edge at the top of the view.
            list->setProperty("contentY", card->mapToItem(content, QPointF(0, 0)).y());
            frame.settle();
        }
        if (list && !pastIntroduction) {
            auto *watch = page->property("watch").value<ChapterWatch *>();
            QVERIFY(watch);
            // With no card in view the shortcut still has to settle on a range of the chapter; the
            // checks below expect a bookmark in this case as well.
            QVERIFY(quick_items::rangeInView(list).isNull()); // the introduction, not a card
        }
        QTest::keyClick(frame.view.get(), Qt::Key_D, Qt::ControlModifier);
        QTRY_COMPARE(toast(frame), s("已加入书签"));
        const QList<Bookmark> kept = onDisk(frame);
        QCOMPARE(kept.size(), 1);
        // The range depends on the place under test, so the chapter alone is compared; all the
        // places lie in chapter 2.
        QCOMPARE(kept.first().chapterNumber, qint64(2));
        QTRY_VERIFY(!frame.findAll(QStringLiteral("bookmarkButton"), page).isEmpty());
        // A chapter has a button per card and just one of them belongs to the bookmarked range, so
        // one filled icon among them is enough.
        bool shownAsBookmarked = false;
        for (QQuickItem *button : frame.findAll(QStringLiteral("bookmarkButton"), page))
            shownAsBookmarked =
                shownAsBookmarked || button->property("iconName").toString() == QLatin1String("bookmark");
        QVERIFY(shownAsBookmarked);

        // The view has not moved, so the second press meets the same range and takes away what the
        // first one added.
        QTest::keyClick(frame.view.get(), Qt::Key_D, Qt::ControlModifier);
        QTRY_COMPARE(toast(frame), s("已移除书签"));
        QVERIFY(onDisk(frame).isEmpty());
    }

    // Export writes the file the dialog names; import adds what is new or refuses the whole file,
    // saying which in a toast, and the list is then what the store holds.
    void exportAndImportSayWhatHappened_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");
        // The bookmarks held after the import, counting the one for 2:8–20 that the test adds
        // beforehand. A refused file therefore leaves 1.
        QTest::addColumn<int>("count");
        // The text stops inside the bookmarks array, so each row built on it has to close with a
        // bracket and a brace.
        const QByteArray head = "{\"format\": \"mirvale-bookmarks\", \"version\": 1, \"bookmarks\": [";
        // The entry for 2:8–20 is already kept and is not counted again: one new bookmark is
        // reported and two are held.
        QTest::newRow("new and known") << head
                + "{\"chapter\": 5, \"fromVerse\": 1, \"toVerse\": 3},"
                  "{\"chapter\": 2, \"fromVerse\": 8, \"toVerse\": 20}]}"
                                       << s("已导入 1 个新书签") << 2;
        QTest::newRow("not JSON") << QByteArray("bookmarks: 2:8")
                                  << s("无法导入书签：该文件不是有效的书签文件，现有书签未作任何更改") << 1;
        // Entries are numbered from 1 in the message. The first entry is valid, yet it is not kept
        // either, since one bad entry refuses the whole file.
        QTest::newRow("bad second entry") << head
                + "{\"chapter\": 5, \"fromVerse\": 1, \"toVerse\": 3},"
                  "{\"chapter\": 5, \"fromVerse\": 0, \"toVerse\": 3}]}"
                                          << s("无法导入书签：第 2 条书签无效，现有书签未作任何更改") << 1;
        // Chapter 1 has seven verses, so an end at verse 8 is one too far.
        QTest::newRow("verse past the chapter's end") << head + "{\"chapter\": 1, \"fromVerse\": 1, \"toVerse\": 8}]}"
                                                      << s("无法导入书签：第 1 条书签无效，现有书签未作任何更改") << 1;
        QByteArray many = head;
        // The loop runs up to and including the limit, which makes one entry too many: 10001 for a
        // limit of 10000. They are all the same bookmark, so the limit applies to entries and not
        // to distinct bookmarks.
        for (int i = 0; i <= StudyStore::kMaxImportEntries; ++i)
            many += QByteArray(i ? "," : "") + "{\"chapter\": 5, \"fromVerse\": 1, \"toVerse\": 3}";
        QTest::newRow("too many entries")
            << many + "]}" << s("无法导入书签：该文件的书签超过 10000 个，现有书签未作任何更改") << 1;
        // Empty content tells the test to write no file, so the import is given a path where
        // nothing exists.
        QTest::newRow("no file") << QByteArray() << s("无法导入书签：无法读取该文件") << 1;
        // A study file: each kind counted with its own word, only the kinds it added named.
        const QByteArray study = "{\"format\": \"mirvale-study\", \"version\": 1, \"bookmarks\": [";
        const QByteArray twoNotes = "\"notes\": [{\"chapter\": 2, \"fromVerse\": 1, \"toVerse\": 5, \"text\": \"a\"},"
                                    "{\"chapter\": 3, \"fromVerse\": 1, \"toVerse\": 2, \"text\": \"b\"}]";
        // Two of these share verses and section and differ in the quote alone; they still count as
        // separate highlights, which makes three.
        const QByteArray threeHighlights =
            "\"highlights\": [{\"chapter\": 2, \"fromVerse\": 1, \"toVerse\": 5, \"section\": \"translation\", "
            "\"quote\": \"x\"}, {\"chapter\": 2, \"fromVerse\": 1, \"toVerse\": 5, \"section\": \"translation\", "
            "\"quote\": \"y\"}, {\"chapter\": 3, \"fromVerse\": 1, \"toVerse\": 2, \"section\": \"meaning\", "
            "\"quote\": \"z\"}]";
        // The toast names all three kinds, but the count column covers bookmarks: the one kept
        // before and the one added make 2.
        QTest::newRow("bookmarks, notes and highlights")
            << study + "{\"chapter\": 5, \"fromVerse\": 1, \"toVerse\": 3}], " + twoNotes + ", " + threeHighlights + "}"
            << s("已导入 1 个新书签、2 条新笔记、3 处新标注") << 2;
        QTest::newRow("notes only") << study + "], " + twoNotes + "}" << s("已导入 2 条新笔记") << 1;
        QTest::newRow("highlights only") << study + "], " + threeHighlights + "}" << s("已导入 3 处新标注") << 1;
        // When no kind has anything new, the toast still speaks, and reports zero bookmarks.
        QTest::newRow("nothing new") << study + "{\"chapter\": 2, \"fromVerse\": 8, \"toVerse\": 20}]}"
                                     << s("已导入 0 个新书签") << 1;
    }
    void exportAndImportSayWhatHappened()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        QFETCH(int, count);
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QVERIFY(shelf(frame).toggle(RangeCard::of(range(frame, 3))));
        const QString exported = frame.home() + QStringLiteral("/exported.json");
        QVERIFY(shelf(frame).exportTo(QUrl::fromLocalFile(exported)));
        // This toast marks the end of the export, so the file is read after it and not straight
        // after exportTo.
        QTRY_COMPARE(toast(frame), s("已导出 1 个书签"));
        // The exported file must parse back to the same bookmarks the store holds. The lambda
        // keeps the file open just for the read and gives empty bytes if it cannot be opened.
        QCOMPARE(StudyStore::parse([&] {
                     QFile f(exported);
                     return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                 }())
                     .bookmarks,
                 onDisk(frame));

        const QString imported = frame.home() + QStringLiteral("/imported.json");
        // The file object ends with this block and closes the file, so its content is complete
        // before the import reads it.
        if (!content.isEmpty()) {
            QFile f(imported);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
        }
        // Taken at once; read, checked and added on the store's thread.
        QVERIFY(shelf(frame).importFrom(QUrl::fromLocalFile(imported)));
        QTRY_COMPARE(toast(frame), said);
        // The toast comes after the entries were added, so the shelf and the file can be compared
        // without polling.
        QCOMPARE(shelf(frame).count(), count);
        QCOMPARE(onDisk(frame).size(), count);
    }

    // The export and import open Qt's own file dialog: its labels and buttons in Chinese, and the
    // export's accept button says save, not open. One frame for both: the process's second engine
    // would find the folder model's module already in its resources and hide the buttons.
    void fileDialogsSpeakChinese()
    {
        ReadingFrame frame;
        QVERIFY(frame.waitUntilActive());
        QVERIFY(shelf(frame).toggle(RangeCard::of(range(frame, 3)))); // the export needs one
        QVERIFY(openSheet(frame));
        // Each pair holds the object name of the button to click and the texts its dialog must
        // show.
        const QList<std::pair<QString, QStringList>> dialogs{
            {QStringLiteral("bookmarksImport"), {s("导入书签"), s("打开"), s("取消"), s("筛选")}},
            {QStringLiteral("bookmarksExport"), {s("导出书签"), s("保存"), s("取消"), s("文件名"), s("筛选")}},
        };
        for (const auto &[button, shown] : dialogs) {
            QTRY_VERIFY(frame.find(button));
            frame.click(frame.find(button));
            // This is the name Qt's Quick dialog gives its list of files, so finding it shows that
            // this dialog is up and not one of the platform's.
            QTRY_VERIFY(frame.find(QStringLiteral("fileDialogListView")));
            frame.settle();
            QTest::qWait(300); // the dialog fades in
            QVERIFY(!TestEnvironment::saveImage(frame.view->grabWindow(), button + QStringLiteral("_dialog.png"))
                         .isEmpty());
            // Every text the dialog shows, its buttons' included.
            QStringList texts;
            quick_items::walk(frame.view->contentItem(), [&](QQuickItem *item) {
                // Hidden items keep their text, so a label counts only when its item is visible.
                if (const QString t = item->property("text").toString(); item->isVisible() && !t.isEmpty())
                    texts << t;
                return true;
            });
            for (const QString &wanted : shown)
                QVERIFY2(texts.contains(wanted), qPrintable(button + QStringLiteral(": no ") + wanted));
            // A list's contains compares whole strings, so these words do not match inside longer
            // ones, and both spellings are needed because case counts.
            for (const char *english : {"Save", "Open", "Cancel", "File name", "Filter", "OPEN", "SAVE"})
                QVERIFY2(!texts.contains(QString::fromLatin1(english)),
                         qPrintable(button + QStringLiteral(": ") + english));
            QTest::keyClick(frame.view.get(), Qt::Key_Escape);
            // The next dialog uses the same object name; unless this one is gone first, the next
            // round would find it and read the wrong texts.
            QTRY_VERIFY(!frame.find(QStringLiteral("fileDialogListView")));
        }
    }

    // A bookmark opens the range that holds its first verse now; a verse that is gone opens its
    // chapter, and a chapter that is gone says so.
    void openingGoesWhereTheVerseIsNow_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("verse");
        // An empty route stands for no navigation at all: a toast is expected and the start page
        // stays.
        QTest::addColumn<QString>("route");
        QTest::newRow("verse inside a range") << 2 << 10 << "/range";
        QTest::newRow("verse gone") << 3 << 9000 << "/chapter";
        QTest::newRow("chapter gone") << 999 << 1 << "";
    }
    void openingGoesWhereTheVerseIsNow()
    {
        QFETCH(int, chapter);
        QFETCH(int, verse);
        QFETCH(QString, route);
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        // The call takes a chapter and a verse, not a range id, so the range is looked up at the
        // moment of opening.
        shelf(frame).open(chapter, verse);
        if (route.isEmpty()) {
            QTRY_COMPARE(toast(frame), s("该书签所在的章节已不存在"));
            QCOMPARE(frame.navigation().routeNames(), QStringList{QStringLiteral("/")});
            return;
        }
        QTRY_COMPARE(frame.navigation().routeNames().last(), route);
        QVERIFY(frame.waitUntilSettled());
        if (route == QLatin1String("/range")) {
            // The expected range is looked up separately by verse. For 2:10 it is the range
            // 2:8–20, and 8 ≤ 10 ≤ 20 holds in the check below.
            const qint64 id = await(frame.container->read(rangeRepositoryProvider).getVerseRangeId(chapter, verse));
            QTRY_COMPARE(frame.page()->property("currentRangeId").toLongLong(), id);
            const Range shown = range(frame, id);
            QVERIFY(shown.fromVerseNumber() <= verse && verse <= shown.toVerseNumber());
        } else {
            QTRY_COMPARE(frame.page()->property("chapterNumber").toInt(), chapter);
        }
    }
};

// Supplies main and runs the private slots as tests. The .moc include after it is needed because a
// class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(BookmarksUiTest)
#include "bookmarks_ui_test.moc"
