/*
 * Drives the chapter and range pages through a ReadingFrame, waits until they show content, and
 * hands grabbed window images to TestEnvironment. The chapter test also scrolls its list until the
 * watch object reports the end, sampling how many cards exist and reading this process's memory
 * figures on the way. Memory is reported, not judged, while the card count must stay below the
 * number of ranges. Each test builds its own frame, so the table renamed in the failure test is
 * reached through that test's frame.
 */
#include "reading_frame.h"

#include "features/enterpretations/domain/repositories/range_repository.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>
#include <QtTest>

using namespace mirvale;

namespace {

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Multiline matching lets ^ anchor at the start of the field's own line: for "VmRSS", a line
    // "VmRSS:   51200 kB" gives 51200.
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

} // namespace

// The reading screens on a real X display, saved for a person to look at, and the memory a chapter
// read to its end takes.
class ReadingScreenshotTest : public QObject
{
    Q_OBJECT

    static void save(ReadingFrame &frame, const QString &name)
    {
        // Settling comes before the grab, so the image is not taken halfway through a change. A
        // failed check here returns from this helper, not from the test that called it.
        frame.settle();
        const QImage shot = frame.view->grabWindow();
        QVERIFY(!shot.isNull());
        QVERIFY(!TestEnvironment::saveImage(shot, name).isEmpty());
    }

private slots:
    void initTestCase() { prepareAppearance(); }

    void chapterTwoReadToItsEnd()
    {
        ReadingFrame frame;
        QVERIFY(QTest::qWaitForWindowExposed(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.open(QStringLiteral("/chapter"), 2);
        QVERIFY(page);
        QObject *watch = page->property("watch").value<QObject *>();
        QVERIFY(watch);
        QTRY_VERIFY(!watch->property("loading").toBool());
        QQuickItem *list = frame.find(QStringLiteral("chapterList"), page);
        QVERIFY(list);
        QTRY_VERIFY(frame.find(QStringLiteral("rangeDetails"), page));
        QTRY_VERIFY(!frame.find(QStringLiteral("versesParagraph"), page)->property("text").toString().isEmpty());
        // Taken once the first card has its text, so the later figure shows what reading on adds
        // rather than what opening the page costs.
        const qint64 rssAtStart = statusKb("VmRSS");

        save(frame, QStringLiteral("reading_chapter2_top.png"));
        // A little way down: the first card's verses, translation and actions, the second card's subject.
        list->setProperty("contentY", list->property("contentY").toReal() + 420);
        save(frame, QStringLiteral("reading_chapter2.png"));

        // The repository gives the expected number of ranges independently of the page, for the
        // checks on offset and live cards below.
        const int total = int(await(frame.container->read(rangeRepositoryProvider).getChapterRanges(2)).size());
        int mostCards = 0;
        // The bound of 500 rounds keeps a list that stops growing from looping forever; the isEnd
        // check after the loop then fails the test.
        for (int round = 0; round < 500 && !watch->property("isEnd").toBool(); ++round) {
            const int offset = watch->property("offset").toInt();
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
            // A round that brings no page is simply tried again.
            (void)QTest::qWaitFor([&] { return watch->property("offset").toInt() > offset; }, 2000);
            // Sampled after each round because cards come and go while scrolling. Visibility::Any
            // counts hidden cards too, since they still take memory.
            mostCards =
                std::max(mostCards,
                         int(frame.findAll(QStringLiteral("rangeDetails"), page, quick_items::Visibility::Any).size()));
        }
        QVERIFY(watch->property("isEnd").toBool());
        // The offset ends one past the count: 40 ranges must leave it at 41.
        QCOMPARE(watch->property("offset").toInt(), total + 1);
        // The last round may have added rows below the position it scrolled to, so the list goes
        // to its end once more before the shot.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        save(frame, QStringLiteral("reading_chapter2_end.png"));
        QVERIFY(frame.find(QStringLiteral("chapterArrows"), page));

        // Cards far from the view are let go: never all of the chapter's at once.
        QVERIFY2(mostCards < total, qPrintable(QStringLiteral("%1 of %2 cards alive").arg(mostCards).arg(total)));

        const qint64 rss = statusKb("VmRSS");
        // VmHWM is the peak of the whole process since it started, so it can exceed the current
        // VmRSS.
        const qint64 peak = statusKb("VmHWM");
        const QString report = QStringLiteral("chapter 2 read to its end (%1 ranges): VmRSS %2 kB (%3 kB after its "
                                              "first card), VmHWM %4 kB, at most %5 cards alive")
                                   .arg(total)
                                   .arg(rss)
                                   .arg(rssAtStart)
                                   .arg(peak)
                                   .arg(mostCards);
        qInfo().noquote() << report;
        QFile out(TestEnvironment::outputDir() + QStringLiteral("/reading_memory.txt"));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The temporary stream flushes when it is destroyed at the end of this statement, while
        // the file is still open.
        QTextStream(&out) << report << '\n';
    }

    void rangePage()
    {
        ReadingFrame frame;
        QVERIFY(QTest::qWaitForWindowExposed(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.open(QStringLiteral("/range"), 3);
        QTRY_VERIFY(frame.find(QStringLiteral("rangeArrows"), page));
        QTRY_VERIFY(!frame.find(QStringLiteral("versesParagraph"), page)->property("text").toString().isEmpty());
        save(frame, QStringLiteral("reading_range.png"));
    }

    // A range whose commentary cannot be read: the failure line with its retry button.
    void rangePageThatFailed()
    {
        ReadingFrame frame;
        QVERIFY(QTest::qWaitForWindowExposed(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        // The starting page must have its verses before the table is renamed; otherwise its own
        // reading could fail and use up the warning expected below.
        QTRY_VERIFY(frame.find(QStringLiteral("versesParagraph"), frame.page()));
        QTRY_VERIFY(
            !frame.find(QStringLiteral("versesParagraph"), frame.page())->property("text").toString().isEmpty());
        QVERIFY(frame.execOnContent("ALTER TABLE language_range RENAME TO language_range_away"));
        // Has to be registered before the page opens. It absorbs one matching warning, and the
        // test fails if none arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: "));
        QQuickItem *page = frame.open(QStringLiteral("/range"), 3);
        QTRY_VERIFY(frame.find(QStringLiteral("rangeFailed"), page));
        QVERIFY(frame.find(QStringLiteral("retryButton"), page));
        save(frame, QStringLiteral("error_with_retry.png"));
    }
};

QTEST_MAIN(ReadingScreenshotTest)
#include "reading_screenshot_test.moc"
