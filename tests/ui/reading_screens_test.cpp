/*
 * Drives the reading pages of the program through a real window and checks what they show, where
 * they scroll and which routes they open. Each test builds its own ReadingFrame, and so its own
 * copy of the database, then waits for the window to settle, finds items by object name and sends
 * clicks, keys or property changes. Expected values are mostly read from the same repositories the
 * pages use, through the frame's container. Pages fill asynchronously, so checks on content are
 * polled with a time limit, and a test that alters the database first lets earlier reads finish.
 * The `_data` functions supply the rows for the test of the same name.
 */
#include "reading_frame.h"

#include "support/http_test_server.h"
#include "support/text_shaping.h"

#include "core/services/context_service.h"
#include "features/enterpretations/domain/repositories/chapter_repository.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/presentation/components/reading/chapter_watch.h"
#include "features/enterpretations/presentation/providers/chapter_number_provider.h"
#include "features/enterpretations/presentation/providers/resume_provider.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <QClipboard>
#include <QPointer>
#include <QtTest>

#include <atomic>

using namespace mirvale;

namespace {

// A missing item gives an empty string, so a polled comparison can start before the item exists
// and go on until its text arrives.
QString text(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }
QString s(const char *utf8) { return QString::fromUtf8(utf8); }
// A missing item counts as not enabled. Where a test needs the button to be there and disabled, it
// looks for the row of arrows first.
bool isEnabled(QQuickItem *item) { return item && item->isEnabled(); }

// Types any text, Arabic-Indic digits included, as key presses carrying that text.
void typeText(QWindow *window, const QString &typed)
{
    // Goes one UTF-16 unit at a time, which is enough for the digits typed here: each of them,
    // Arabic-Indic and full-width included, is a single unit.
    for (const QChar c : typed) {
        // asciiToKey only knows ASCII. Other characters go out as an unknown key, and the field
        // takes them from the event's text instead.
        const Qt::Key key = c.unicode() < 128 ? QTest::asciiToKey(char(c.unicode())) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
    }
}

} // namespace

namespace mirvale {
// Failure messages name the place.
char *toString(const ReadingPosition &place)
{
    // Qt Test finds this overload through the namespace of ReadingPosition, so it has to stay in
    // mirvale. The returned buffer is freed by the caller. Chapter 2, verses 1 to 5, would print
    // as 2:1-5.
    return QTest::toString(QStringLiteral("%1:%2-%3").arg(place.chapterNumber).arg(place.fromVerse).arg(place.toVerse));
}
} // namespace mirvale

// The static helpers report failure through their return value instead of using QVERIFY, because
// that macro only returns from the function it stands in: the test itself would carry on after a
// failed helper.
class ReadingScreensTest : public QObject
{
    Q_OBJECT

    static QObject *watchOf(QQuickItem *page) { return page->property("watch").value<QObject *>(); }

    // Scrolls a chapter's list to its end again and again until the chapter has no further range.
    static bool readToTheEnd(ReadingFrame &frame, QQuickItem *page)
    {
        // The watch is the page's object for the chapter's loading state. Its properties are read
        // by name: loading, offset, isEnd, failed and ranges.
        QObject *watch = watchOf(page);
        if (!watch || !QTest::qWaitFor([&] { return !watch->property("loading").toBool(); }, 5000))
            return false;
        // Looked up only after the first load has ended, and a page without the list ends the
        // helper with false.
        QQuickItem *list = frame.find(QStringLiteral("chapterList"), page);
        if (!list)
            return false;
        // The limit of 500 rounds keeps a chapter that never reports its end from hanging the
        // test. A round ends as soon as the offset grows, or after two seconds without growth.
        for (int round = 0; round < 500 && !watch->property("isEnd").toBool(); ++round) {
            // Taken before the scroll. Read afterwards, it might already include the new page, and
            // the wait below would then run its full two seconds for nothing.
            const int offset = watch->property("offset").toInt();
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
            // A round that brings no page is simply tried again.
            (void)QTest::qWaitFor([&] { return watch->property("offset").toInt() > offset; }, 2000);
        }
        // Read once more because the loop also stops when its rounds run out, and that must count
        // as a failure.
        return watch->property("isEnd").toBool();
    }

    // The chapter's ranges in reading order, straight from the repository: the expected side of
    // the comparisons, independent of how much the page has loaded.
    QList<Range> chapterRanges(ReadingFrame &frame, qint64 chapter)
    {
        return await(frame.container->read(rangeRepositoryProvider).getChapterRanges(chapter));
    }

    // Looks the key up in the frame's own localization, so the expected texts follow whatever
    // language the frame runs in.
    static QString t(ReadingFrame &frame, const char *key)
    {
        return frame.container->read(localizationProvider).translate(QString::fromLatin1(key));
    }

    // Chapter 1, shown at start, read to its end, so that no read of it is under way.
    static bool startSettled(ReadingFrame &frame)
    {
        // The order matters: the page must exist before it can be scrolled, and the verses are
        // waited for last because they arrive separately from the cards. Tests that change the
        // content file start here, so that their change cannot collide with a read still running
        // from the start page.
        return frame.waitUntilSettled() && readToTheEnd(frame, frame.page())
            && QTest::qWaitFor([&] { return !text(frame.find("versesParagraph", frame.page())).isEmpty(); }, 5000);
    }

    // Reads the subject as stored. The cards show it in capitals, so callers apply toUpper before
    // comparing.
    QString rangeSubject(ReadingFrame &frame, qint64 rangeId)
    {
        return *await(frame.container->read(rangeRepositoryProvider).getSingle(rangeId)).translation().subject();
    }

private slots:
    // Runs once, before the first test and therefore before any frame is built.
    void initTestCase() { prepareAppearance(); }

    void programOpensOnChapterOneWithItsIntroductionAndFirstCard()
    {
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.navigation().routeNames(), QStringList{"/"});
        QQuickItem *page = frame.page();
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("chapterScreen"));
        QCOMPARE(page->property("chapterNumber").toInt(), 1);
        const ChapterIntroduction intro = await(frame.container->read(chapterRepositoryProvider).getIntroduction(1));
        // Only the introduction's text is polled. The title is compared directly after it, as both
        // come from the same introduction.
        QTRY_COMPARE(text(frame.find("introductionContent", page)), intro.content());
        QCOMPARE(text(frame.find("introductionTitle", page)), intro.title());
        QTRY_VERIFY(frame.find("rangeDetails", page));
        QCOMPARE(text(frame.find("subjectText", page)), rangeSubject(frame, 1).toUpper());
        // The field starts empty, and the hint carries the chapter's verse limits: chapter 1 has
        // seven verses, hence 1-7.
        QCOMPARE(text(frame.find("goToVerseField", page)), QString());
        QCOMPARE(frame.find("goToVerseField", page)->property("placeholderText").toString(), s("跳转到经文 (1-7)"));
        QCOMPARE(frame.container->read(chapterNumberProvider).value(), 1);
        // The verses of the range, numbered in Arabic-Indic digits.
        QTRY_VERIFY(text(frame.find("versesParagraph", page)).contains(s("٧")));
    }

    // The commentary is set in the script's Song/Ming face, the controls around it in its interface
    // face: a Chinese line with digits, brackets and quotes, in the font each text is drawn with,
    // shapes as one run of that face, its brackets and quotes as wide as a character.
    void textsAreSetInTheirFaces_data()
    {
        // Two scripts with four serif and four sans items each make sixteen rows. The family name
        // is built from the cut, so Taiwan with subjectText expects Noto Serif CJK TC.
        QTest::addColumn<int>("script");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("face");
        const struct
        {
            ScriptChoice choice;
            const char *name;
            const char *cut;
        } scripts[] = {{ScriptChoice::Simplified, "simplified", "SC"}, {ScriptChoice::Taiwan, "taiwan", "TC"}};
        for (const auto &script : scripts) {
            const QString serif = QStringLiteral("Noto Serif CJK ") + QLatin1String(script.cut);
            const QString sans = QStringLiteral("Noto Sans CJK ") + QLatin1String(script.cut);
            for (const char *item : {"introductionContent", "introductionTitle", "subjectText", "sectionContent"})
                QTest::addRow("%s, %s", script.name, item) << int(script.choice) << QString::fromLatin1(item) << serif;
            for (const char *item : {"appBarTitleText", "chapterRowText", "chapterDownloadLabel", "goToVerseField"})
                QTest::addRow("%s, %s", script.name, item) << int(script.choice) << QString::fromLatin1(item) << sans;
        }
    }

    void textsAreSetInTheirFaces()
    {
        QFETCH(int, script);
        QFETCH(QString, item);
        QFETCH(QString, face);
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        // Set on the running frame, so the test also covers the change of face on items that are
        // already on screen.
        await(frame.container->read(scriptProvider).setChoice(ScriptChoice(script)));
        QTRY_VERIFY(frame.find("sectionContent", frame.page()));
        // Lets the change of script reach the items before a font is read from one of them.
        frame.settle();
        QQuickItem *shown = frame.find(item);
        QVERIFY(shown);
        // The sample is shaped with the item's own font, not with the item's text, so that every
        // row tests the same mix of digits, brackets and quotes.
        const QList<QGlyphRun> runs =
            text_shaping::shapeLine(s("第（284）节“真主”说"), shown->property("font").value<QFont>());
        // A character the face lacks would be taken from a fallback font and split the line into
        // several runs. One run means that one face covers the whole sample.
        QCOMPARE(runs.size(), 1);
        const QRawFont font = runs.first().rawFont();
        QVERIFY2(font.familyName().compare(face, Qt::CaseInsensitive) == 0, qPrintable(font.familyName()));
        QVERIFY2(text_shaping::fullWidthPunctuation(font), qPrintable(font.familyName()));
    }

    // The introduction re-wraps when the window narrows (as it does while the window takes its
    // size at start): a list still at its start stays there, the introduction's title in view; a
    // reader who has moved on is left where they are.
    void startStaysInViewAsTheIntroductionGrows_data()
    {
        QTest::addColumn<qreal>("scrolled");
        QTest::addColumn<bool>("atStart");
        QTest::newRow("at the start") << 0.0 << true;
        QTest::newRow("moved on") << 300.0 << false;
    }
    void startStaysInViewAsTheIntroductionGrows()
    {
        QFETCH(qreal, scrolled);
        QFETCH(bool, atStart);
        // Starts wide so that the introduction wraps into few lines and has room to grow when the
        // window is narrowed to 560.
        ReadingFrame frame(QSize(1600, 800));
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.page();
        QTRY_VERIFY(frame.find("rangeDetails", page));
        QQuickItem *list = frame.find(QStringLiteral("chapterList"), page);
        QVERIFY(list);
        // Reads the property afresh at each call. originY in particular can move when the header
        // changes height, so a value kept from before the resize would not do.
        const auto real = [&](const char *name) { return list->property(name).toReal(); };
        const auto header = list->property("headerItem").value<QQuickItem *>();
        QVERIFY(header);
        // The resting start of the list lies one top margin above originY. With an origin of -400
        // and a margin of 20 it is at -420, and the row that has moved on begins at -120.
        list->setProperty("contentY", real("originY") - real("topMargin") + scrolled);
        frame.settle();
        const qreal before = header->height();
        // Narrow enough that the header grows by more than the distance a reader counts as the start.
        frame.view->resize(560, 800);
        // Waits for the re-wrap itself. Without it the position could be checked before the header
        // had grown, and the test would pass without having tried anything.
        QTRY_VERIFY(header->height() > before + 150);
        frame.settle();
        // At the start the exact resting position is required. The reader who has moved on only
        // has to be still clearly below it, since the re-wrap may shift the numbers.
        if (atStart)
            QTRY_COMPARE(real("contentY"), real("originY") - real("topMargin"));
        else
            QVERIFY2(real("contentY") - real("originY") > 100,
                     qPrintable(QString::number(real("contentY") - real("originY"))));
    }

    void scrollingToTheEndShowsTheChapterArrows_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        // The first and last chapters have one neighbour each, and chapter 3 stands for those in
        // between with two.
        QTest::newRow("1") << 1 << false << true;
        QTest::newRow("3") << 3 << true << true;
        QTest::newRow("114") << 114 << true << false;
    }

    void scrollingToTheEndShowsTheChapterArrows()
    {
        QFETCH(int, chapter);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.open(QStringLiteral("/chapter"), chapter);
        QVERIFY(page);
        // The chapter number kept outside the page has to follow the page that was opened, and it
        // does so a little later.
        QTRY_COMPARE(frame.container->read(chapterNumberProvider).value(), chapter);
        QVERIFY(readToTheEnd(frame, page));
        const QList<Range> ranges = chapterRanges(frame, chapter);
        // The offset counts from one and ends one past the last range: chapter 1 with its single
        // range stops at 2.
        QCOMPARE(watchOf(page)->property("offset").toInt(), ranges.size() + 1);
        QCOMPARE(page->property("watch")
                     .value<QObject *>()
                     ->property("ranges")
                     .value<QObject *>()
                     ->property("count")
                     .toInt(),
                 ranges.size());
        frame.settle();
        QVERIFY(frame.find("chapterArrows", page));
        QVERIFY(!frame.find("moreLoading", page));
        QCOMPARE(isEnabled(frame.find("previousChapterButton", page)), previous);
        QCOMPARE(isEnabled(frame.find("nextChapterButton", page)), next);

        // A disabled arrow does nothing; an enabled one replaces every page with the other chapter.
        const char *disabled = previous ? "nextChapterButton" : "previousChapterButton";
        // Chapter 3 has no disabled arrow, so this part is left out for it. In the other rows the
        // page must be the very same object after the click.
        if (!(previous && next)) {
            frame.click(frame.find(disabled, page));
            frame.settle();
            QCOMPARE(frame.page(), page);
        }
        // Goes forward where it can: from 1 to 2, from 3 to 4, and only from 114 back to 113.
        const int target = next ? chapter + 1 : chapter - 1;
        frame.click(frame.find(next ? "nextChapterButton" : "previousChapterButton", page));
        QVERIFY(frame.waitUntilSettled());
        QTRY_COMPARE(frame.page()->property("chapterNumber").toInt(), target);
        // A single route is left, without a back button: the arrows replace the pages and do not
        // stack a new one on top.
        QCOMPARE(frame.navigation().routeNames(), QStringList{"/chapter"});
        QVERIFY(!frame.find("backButton", frame.topScreen()));
        QTRY_COMPARE(frame.container->read(chapterNumberProvider).value(), target);
    }

    // The place to come back to follows the view once it stands still: the range a third of the way
    // down, or over the introduction the chapter alone.
    void chapterKeepsThePlaceInView_data()
    {
        QTest::addColumn<int>("row"); // the card at the top of the view; -1: the list's start
        QTest::newRow("introduction") << -1;
        QTest::newRow("first card") << 0;
        QTest::newRow("third card") << 2;
    }
    void chapterKeepsThePlaceInView()
    {
        QFETCH(int, row);
        // Low enough that a third of the way down the view at its start is well inside the introduction.
        ReadingFrame frame(QSize(1024, 600));
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.open(QStringLiteral("/chapter"), 2);
        QVERIFY(page);
        QTRY_VERIFY(frame.find("rangeDetails", page));
        QQuickItem *list = frame.find(QStringLiteral("chapterList"), page);
        QVERIFY(list);
        const QList<Range> ranges = chapterRanges(frame, 2);
        // The third card is the furthest row used, so the chapter needs at least three ranges
        // before ranges.at(row) is safe to index.
        QVERIFY(ranges.size() > 2);
        auto *watch = qobject_cast<ChapterWatch *>(watchOf(page));
        QVERIFY(watch);
        // Zero for both verses means the chapter alone. This stays the expected place for the row
        // over the introduction.
        ReadingPosition expected{2, 0, 0};
        if (row >= 0) {
            expected = {2, ranges.at(row).fromVerseNumber(), ranges.at(row).toVerseNumber()};
            // Places are read as they come into view and the cards above may grow: the view is set
            // again until that card stays at its top.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    // The mode is passed as a plain number because invokeMethod has no access to
                    // the enum name from QML. Called on every poll, since a card that grows above
                    // would push the wanted one down again.
                    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row),
                                              Q_ARG(int, 1 /* Beginning */));
                    frame.settle();
                    // Compares first verses, which is enough to tell the ranges of one chapter
                    // apart.
                    return quick_items::rangeInView(list).value<RangeCard>().fromVerseNumber == expected.fromVerse;
                },
                10000));
        } else {
            // Makes sure the window really is low enough: were a card already in view here, the
            // expected place without verses would be wrong.
            QVERIFY(quick_items::rangeInView(list).isNull());
        }
        // Polled because the place is stored only after the view has stood still for a while.
        QTRY_COMPARE(frame.container->read(resumeReadingProvider).stored(), expected);
    }

    // Commentary HTML that names images on a web server is shown without a request leaving the program.
    void remoteImagesInContentAreNotFetched()
    {
        HttpTestServer server;
        // Atomic because the server answers on a thread of its own while the test reads the count
        // from the main thread.
        std::atomic<int> asked{0};
        // The pattern matches every path, so a request for either image would be counted, whatever
        // its address looks like.
        server.server().Get(R"(/.*)", [&](const httplib::Request &, httplib::Response &res) {
            ++asked;
            res.status = 404;
        });
        server.start();
        ReadingFrame frame;
        QVERIFY(startSettled(frame));
        const qint64 id = chapterRanges(frame, 2).first().id();
        // Two images are planted, one in the explanation and one with a fixed size in the meaning,
        // so both texts of the card are tried. The range is the first of chapter 2, which the
        // start page on chapter 1 has not shown.
        const QString sql = QStringLiteral("UPDATE language_range SET ayas_explaination = '<p>x</p><img src=\"%1\">', "
                                           "total_ayas_meaning = '<img src=\"%2\" width=\"20\" height=\"20\">' "
                                           "WHERE range_id = %3")
                                .arg(server.url("/explanation.png"), server.url("/meaning.png"))
                                .arg(id);
        // Must come before the page is opened, or the page would read the content as it was.
        QVERIFY(frame.execOnContent(sql.toUtf8().constData()));
        QQuickItem *page = frame.open("/range", int(id));
        QTRY_VERIFY(frame.find("rangeDetails", page));
        QVERIFY(frame.waitUntilSettled());
        // A request would have reached the local server by now; a few frames more to be sure.
        for (int i = 0; i < 10; ++i) {
            QTest::qWait(50);
            frame.settle();
        }
        QCOMPARE(asked.load(), 0);
    }

    // With the commentary table gone, the chapter and the range pages say the read failed and offer
    // a retry in place of the loading indicator; with the table back, retry shows the page.
    void failedReadShowsRetry_data()
    {
        // The failure column holds the object name of the error panel, which differs between the
        // two pages.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("failure");
        QTest::newRow("chapter") << "/chapter"
                                 << "chapterFailed";
        QTest::newRow("range") << "/range"
                               << "rangeFailed";
    }

    void failedReadShowsRetry()
    {
        QFETCH(QString, route);
        QFETCH(QString, failure);
        ReadingFrame frame;
        QVERIFY(startSettled(frame));
        // The id and the subject are fetched while the table is still there. After the rename
        // these reads would fail as well.
        const qint64 firstOfTwo = chapterRanges(frame, 2).first().id();
        const QString subject = rangeSubject(frame, firstOfTwo).toUpper();
        QVERIFY(frame.execOnContent("ALTER TABLE language_range RENAME TO language_range_away"));
        // Has to be set up before the page opens, since the warning is logged by the failing read.
        // It also makes the test fail if no such warning appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: "));
        QQuickItem *page = frame.open(route, route == QLatin1String("/chapter") ? 2 : int(firstOfTwo));
        QTRY_VERIFY(frame.find(failure, page));
        QQuickItem *failed = frame.find(failure, page);
        QCOMPARE(text(frame.find("errorText", failed)), t(frame, "Read_failed"));
        // Guards the comparison above: if the translation were missing and the key came back
        // unchanged, both sides could agree on the bare key.
        QVERIFY(t(frame, "Read_failed") != QLatin1String("Read_failed"));
        QCOMPARE(text(frame.find("retryButton", failed)), t(frame, "Retry"));
        QVERIFY(!frame.find("dotsLoading", page));
        QVERIFY(!frame.find("rangeDetails", page));

        // The chapter and its first page were both asked for, and both failed: one press brings both.
        if (route == QLatin1String("/chapter"))
            QTRY_VERIFY(watchOf(page)->property("failed").toBool());
        // The table returns before the press, so the retry is the first read that can succeed. The
        // page must not recover until it is pressed.
        QVERIFY(frame.execOnContent("ALTER TABLE language_range_away RENAME TO language_range"));
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *retry = frame.find("retryButton", failed);
        // The click goes to the middle of the button, so that point has to lie inside the window.
        // Outside it the click would hit nothing, and the test would blame the retry.
        const QPointF at = retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2));
        QVERIFY2(at.y() > 0 && at.y() < retry->window()->height(), qPrintable(QString::number(at.y())));
        frame.click(retry);
        QTRY_VERIFY(frame.find("subjectText", page));
        QCOMPARE(text(frame.find("subjectText", page)), subject);
        QVERIFY(!frame.find(failure, page));
    }

    // Chapter 2 has a place for every range from the start: one drag of the scroll bar's thumb to
    // the bottom brings the reader to the chapter's end, its last range and the chapter arrows.
    void oneScrollBarDragCrossesTheChapter()
    {
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.open(QStringLiteral("/chapter"), 2);
        QObject *watch = watchOf(page);
        // The model's count is compared further down, and it is only filled once the chapter's
        // first load is over.
        QTRY_VERIFY(!watch->property("loading").toBool());
        QTRY_VERIFY(frame.find("rangeDetails", page));
        const QList<Range> ranges = chapterRanges(frame, 2);
        QVERIFY2(ranges.size() > 20, "the chapter must be long for this test");
        QObject *model = watch->property("ranges").value<QObject *>();
        QCOMPARE(model->property("count").toInt(), ranges.size()); // every place, before it is read
        QQuickItem *list = frame.find("chapterList", page);
        QQuickItem *bar = frame.find("chapterScrollBar", page);
        QVERIFY(list && bar);
        frame.settle();
        QQuickItem *thumb = bar->property("contentItem").value<QQuickItem *>();
        QVERIFY(thumb);
        // Scene coordinates serve as window coordinates here, which is what the mouse functions
        // expect.
        const QPoint from = thumb->mapToScene(QPointF(thumb->width() / 2, thumb->height() / 2)).toPoint();
        // Aims 50 pixels below the bar's lower edge, so the thumb is pressed against its end even
        // if it was not gripped exactly in the middle.
        const QPoint to(from.x(), int(bar->mapToScene(QPointF(0, bar->height())).y()) + 50);
        QTest::mousePress(frame.view.get(), Qt::LeftButton, {}, from);
        // Moves in ten even steps, as a hand would, instead of one jump. Over a distance of 500
        // pixels each step is 50, and the tenth lands exactly on the target.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(frame.view.get(), from + (to - from) * step / 10);
        QTest::mouseRelease(frame.view.get(), Qt::LeftButton, {}, to);

        // No further scrolling: the pages come in up to the end by themselves.
        QTRY_VERIFY_WITH_TIMEOUT(watch->property("isEnd").toBool(), 30000);
        QCOMPARE(watch->property("offset").toInt(), ranges.size() + 1);
        QCOMPARE(model->property("count").toInt(), ranges.size());
        frame.settle();
        // The chapter's last range is on screen.
        QQuickItem *last = nullptr;
        // The view only has items for rows near the visible part. A null here means the list is
        // not near its end.
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, last),
                                  Q_ARG(int, int(ranges.size()) - 1));
        QVERIFY(last);
        QCOMPARE(last->objectName(), QStringLiteral("chapterRangeSlot"));
        QTRY_VERIFY(frame.find("rangeDetails", last));
        // The card must overlap the view, not fit into it. In a list 600 high, a card at -50 with
        // a height of 200 counts as on screen, and one at 700 does not.
        const qreal top = last->mapToItem(list, QPointF(0, 0)).y();
        QVERIFY2(top < list->height() && top + last->height() > 0,
                 qPrintable(QStringLiteral("the last range is at %1 in a list %2 high").arg(top).arg(list->height())));
        // Cards taller than their places did not push the end out of the view the reader took it to.
        QTRY_VERIFY(list->property("atYEnd").toBool());
        QCOMPARE(text(frame.find("subjectText", last)), rangeSubject(frame, ranges.last().id()).toUpper());
    }

    void subjectButtonOpensTheRangeAndBackReturns()
    {
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        // Guarded, so it turns null if the page is destroyed while others lie above it. The
        // comparison at the end then proves that going back shows the same page object, not a
        // rebuilt one.
        QPointer<QQuickItem> chapterPage = frame.page();
        QTRY_VERIFY(frame.find("subjectButton", chapterPage));
        frame.click(frame.find("subjectButton", chapterPage));
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.navigation().routeNames(), (QStringList{"/", "/range"}));
        QQuickItem *rangePage = frame.page();
        QCOMPARE(rangePage->objectName(), QStringLiteral("rangeNavigatorScreen"));
        QCOMPARE(rangePage->property("rangeId").toInt(), 1);
        QTRY_COMPARE(text(frame.find("chapterTitleText", rangePage)), s("1- SURATUL FATIHA"));
        QCOMPARE(text(frame.find("subjectText", rangePage)), rangeSubject(frame, 1).toUpper());
        // Chapter 1's only range: both arrows shown, neither enabled.
        QTRY_VERIFY(frame.find("rangeArrows", rangePage));
        QVERIFY(!isEnabled(frame.find("previousRangeButton", rangePage)));
        QVERIFY(!isEnabled(frame.find("nextRangeButton", rangePage)));

        // The title button puts the chapter above the range.
        frame.click(frame.find("chapterTitleButton", rangePage));
        QVERIFY(frame.waitUntilSettled());
        // Opening the chapter from the title adds a third page and keeps the two below it, so two
        // presses of the back button lead to the start again.
        QCOMPARE(frame.navigation().routeNames(), (QStringList{"/", "/range", "/chapter"}));
        QCOMPARE(frame.page()->property("chapterNumber").toInt(), 1);

        frame.click(frame.find("backButton", frame.topScreen()));
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.page(), rangePage);
        frame.click(frame.find("backButton", frame.topScreen()));
        QVERIFY(frame.waitUntilSettled());
        QCOMPARE(frame.navigation().routeNames(), QStringList{"/"});
        QCOMPARE(frame.page(), chapterPage.data());
        QVERIFY(!frame.find("backButton", frame.topScreen()));
    }

    void rangeArrowsFollowTheChapter_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("position"); // -1: the last range
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        // The first, a middle and the last position of one chapter cover the arrows. The first
        // range of chapter 5 shows that the previous arrow stops at the chapter's border and does
        // not lead into chapter 4.
        QTest::newRow("first of chapter 2") << 2 << 0 << false << true;
        QTest::newRow("second of chapter 2") << 2 << 1 << true << true;
        QTest::newRow("last of chapter 2") << 2 << -1 << true << false;
        QTest::newRow("first of chapter 5") << 5 << 0 << false << true;
    }

    void rangeArrowsFollowTheChapter()
    {
        QFETCH(int, chapter);
        QFETCH(int, position);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        const QList<Range> ranges = chapterRanges(frame, chapter);
        const qint64 id = position < 0 ? ranges.last().id() : ranges.at(position).id();
        QQuickItem *page = frame.open(QStringLiteral("/range"), id);
        QTRY_VERIFY(frame.find("rangeArrows", page));
        QCOMPARE(isEnabled(frame.find("previousRangeButton", page)), previous);
        QCOMPARE(isEnabled(frame.find("nextRangeButton", page)), next);
        QTRY_COMPARE(frame.container->read(chapterNumberProvider).value(), chapter);
        // Takes the part of the title before the first dash: "1- SURATUL FATIHA" gives 1.
        QCOMPARE(text(frame.find("chapterTitleText", page)).section(QLatin1Char('-'), 0, 0), QString::number(chapter));
    }

    void rangeArrowsMoveWithinTheChapterAndScrollToTop()
    {
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        const QList<Range> ranges = chapterRanges(frame, 2);
        // Starts at the second range so that both arrows are enabled and the test can go forward
        // and back.
        QQuickItem *page = frame.open(QStringLiteral("/range"), ranges.at(1).id());
        QTRY_VERIFY(frame.find("rangeArrows", page));
        QQuickItem *scroller = frame.find("rangeScroller", page);
        QVERIFY(scroller);
        // As the content is pushed down by the top margin, the resting position is the negative
        // margin and not zero.
        const qreal top = -scroller->property("topMargin").toReal();
        QCOMPARE(scroller->property("contentY").toReal(), top);
        // The furthest contentY: the content and its lower margin, less the height of the view.
        // Content of 1500 with a margin of 20 in a view of 700 gives 820.
        const qreal bottom = scroller->property("contentHeight").toReal() + scroller->property("bottomMargin").toReal()
            - scroller->height();
        QVERIFY2(bottom > 200, "the range page should be taller than the view");
        // Scrolled down first, because a page still at its top could not show that the next range
        // brings it back there.
        scroller->setProperty("contentY", bottom);
        frame.settle();

        frame.click(frame.find("nextRangeButton", page));
        QTRY_COMPARE(page->property("currentRangeId").toLongLong(), ranges.at(2).id());
        QCOMPARE(frame.navigation().routeNames(), QStringList{"/range"}); // the same page, another range
        QTRY_COMPARE(scroller->property("contentY").toReal(), top);
        QTRY_COMPARE(text(frame.find("subjectText", page)), rangeSubject(frame, ranges.at(2).id()).toUpper());
        QTRY_VERIFY(frame.find("rangeArrows", page));

        frame.click(frame.find("previousRangeButton", page));
        QTRY_COMPARE(page->property("currentRangeId").toLongLong(), ranges.at(1).id());
        QTRY_COMPARE(text(frame.find("subjectText", page)), rangeSubject(frame, ranges.at(1).id()).toUpper());
    }

    void goToVerse_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<int>("verse"); // 0: nothing opens
        QTest::newRow("Arabic-Indic three, Enter") << s("٣") << true << 3;
        QTest::newRow("first number wins, button") << s("9-20") << false << 9;
        QTest::newRow("full-width digits, Enter") << s("２５５") << true << 255;
        QTest::newRow("no digit") << s("abc") << true << 0;
        // Chapter 2 has 286 verses, so 287 is the first number that must open nothing.
        QTest::newRow("past the last verse") << s("287") << false << 0;
    }

    void goToVerse()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(int, verse);
        ReadingFrame frame;
        // Key events and focus need an active window. Without this wait the field might not take
        // the focus below.
        QVERIFY(QTest::qWaitForWindowActive(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.open(QStringLiteral("/chapter"), 2);
        QTRY_VERIFY(frame.find("goToVerseField", page));
        QQuickItem *field = frame.find("goToVerseField", page);
        QCOMPARE(field->property("placeholderText").toString(), s("跳转到经文 (1-286)"));
        QObject *logic = frame.find("customSearchInput", page)->property("logic").value<QObject *>();
        // Connected before anything is typed, so the one signal cannot be missed. The signal is
        // named as a string because the logic object is only known here as a QObject.
        QSignalSpy finished(logic, SIGNAL(finished(int)));
        frame.click(field);
        QTRY_VERIFY(field->hasActiveFocus());
        typeText(frame.view.get(), typed);
        // The field keeps the text exactly as typed. Finding the number in it, such as 9 in 9-20,
        // happens only when the entry is sent.
        QCOMPARE(text(field), typed);
        if (byEnter)
            QTest::keyClick(frame.view.get(), Qt::Key_Return);
        else
            frame.click(frame.find("goToVerseButton", page));
        QTRY_COMPARE(finished.count(), 1);
        frame.waitUntilSettled();
        // An entry that leads nowhere still finishes, with the id 0. The page stays where it is
        // and no message is shown.
        if (verse == 0) {
            QCOMPARE(finished.first().first().toInt(), 0);
            QCOMPARE(frame.navigation().routeNames(), QStringList{"/chapter"});
            QVERIFY(!frame.find("toast"));
            return;
        }
        const qint64 expected = await(frame.container->read(rangeRepositoryProvider).getVerseRangeId(2, verse));
        QCOMPARE(finished.first().first().toLongLong(), expected);
        QCOMPARE(frame.navigation().routeNames(), (QStringList{"/chapter", "/range"}));
        QCOMPARE(frame.page()->property("rangeId").toLongLong(), expected);
        const Range range = await(frame.container->read(rangeRepositoryProvider).getSingle(expected));
        // Checks the repository's answer too: the range that opened must really contain the verse,
        // and not merely be the one both sides agree on.
        QVERIFY(range.fromVerseNumber() <= verse && verse <= range.toVerseNumber());
        QVERIFY(frame.find("backButton", frame.topScreen()));
        // The verse gone to is spotlit in its card, and the spotlight then goes.
        QCOMPARE(frame.page()->property("spotlightVerse").toInt(), verse);
        QTRY_VERIFY(frame.find("versesPanel", frame.page()));
        QObject *verses = frame.find("versesPanel", frame.page())->property("model").value<QObject *>();
        QCOMPARE(verses->property("spotlightVerse").toInt(), verse);
        QTRY_VERIFY(!verses->property("spotlightPending").toBool()); // shown once the verses were read
        // Waited for only after the pending flag has cleared, so this sees the spotlight fade and
        // not the moment before it was lit. The paragraph is checked as well, since the highlight
        // is written into its text as a background colour.
        QTRY_VERIFY_WITH_TIMEOUT(verses->property("spotlightStrength").toReal() == 0
                                     && !text(frame.find("versesParagraph", frame.page())).contains("background-color"),
                                 15000);
    }

    void shareCopiesTheLinkAndSaysSo()
    {
        // Set before the frame is built, so the program finds it whenever it reads the site, and
        // removed at the end so later tests do not share links to it.
        qputenv("MIRVALE_PRODUCT_SITE", "reader.example");
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.page();
        QTRY_VERIFY(frame.find("shareButton", page));
        frame.click(frame.find("shareButton", page));
        QTRY_VERIFY(frame.find("toast"));
        QCOMPARE(frame.find("toast")->property("text").toString(), s("链接已复制到剪贴板"));
        // The start page shows chapter 1, whose card is range 1, so the link ends in that id.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 s("欢迎阅读古兰经中文注释\r\nhttps://reader.example/app/range/1"));
        qunsetenv("MIRVALE_PRODUCT_SITE");
    }

    void warningButtonOpensTheNoteForm()
    {
        ReadingFrame frame(
            {1024, 768},
            {{QStringLiteral("RangeReporter"), ReadingFrame::testFile(QStringLiteral("reading_fake_note_form.qml"))}});
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.open(QStringLiteral("/range"), 3);
        QTRY_VERIFY(frame.find("warningButton", page));
        frame.click(frame.find("warningButton", page));
        QTRY_VERIFY(frame.find("fakeNoteForm"));
        QCOMPARE(frame.find("fakeNoteForm")->property("rangeId").toInt(), 3);
        // The depth counts what is stacked at the root of the window: one for the pages alone, two
        // with the form above them.
        QCOMPARE(frame.navigation().rootDepth(), 2);
    }

    // The note form's header names the range it is about: the chapter as the range page's title
    // button shows it and the card's verses.
    void noteFormNamesItsRange_data()
    {
        QTest::addColumn<int>("rangeId");
        QTest::newRow("first range") << 1;
        QTest::newRow("a later range") << 3;
    }
    void noteFormNamesItsRange()
    {
        QFETCH(int, rangeId);
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.open(QStringLiteral("/range"), rangeId);
        QTRY_VERIFY(frame.find("warningButton", page));
        QTRY_VERIFY(frame.find("chapterTitleText", page));
        // Taken from the page instead of being written out here, as the header has to repeat the
        // title exactly as the reader sees it.
        const QString chapter = frame.find("chapterTitleText", page)->property("text").toString();
        QVERIFY(!chapter.isEmpty());
        // The card's own data gives the verses. Its id is checked first, so the expected header
        // cannot be built from another range.
        const auto range = frame.find("rangeDetails", page)->property("range").value<RangeCard>();
        QCOMPARE(range.id, rangeId);
        frame.click(frame.find("warningButton", page));
        QTRY_VERIFY(frame.find("reporterRangeTitle"));
        const QString expected = QStringLiteral("%1 (%2:%3-%4)")
                                     .arg(chapter)
                                     .arg(range.chapterNumber)
                                     .arg(range.fromVerseNumber)
                                     .arg(range.toVerseNumber);
        QCOMPARE(frame.find("reporterRangeTitle")->property("text").toString(), expected);
    }

    // While the program has no note form, the button does nothing.
    void warningButtonWithoutNoteFormDoesNothing()
    {
        // An empty address stands for a type that has no component.
        ReadingFrame frame({1024, 768}, {{QStringLiteral("RangeReporter"), QUrl()}});
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.page();
        QTRY_VERIFY(frame.find("warningButton", page));
        frame.click(frame.find("warningButton", page));
        // Gives a form the time to open before the depth is read. Checked at once, it would be 1
        // in any case.
        frame.settle();
        QCOMPARE(frame.navigation().rootDepth(), 1);
        QCOMPARE(frame.navigation().routeNames(), QStringList{"/"});
    }
};

// Supplies main with a GUI application and runs the private slots in the order they are declared.
// The moc include below is needed because the Q_OBJECT class is defined in a source file and not
// in a header.
QTEST_MAIN(ReadingScreensTest)
#include "reading_screens_test.moc"
