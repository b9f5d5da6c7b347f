/*
 * Drives the reading screens in a live window, writes PNG captures through TestEnvironment, and
 * asserts on what the pixels and the QML properties show. Each test builds its own ReadingFrame,
 * waits for the window to be exposed and settled, opens a route, then polls with QTRY_VERIFY until
 * the content it needs has arrived. The order matters because cards and their text load after the
 * page exists, so a grab taken earlier would show a half-filled screen. Contrast is measured from
 * the grabbed image, and memory is read from the process's own status figures.
 */
#include "reading_frame.h"

#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/settings/presentation/providers/theme_mode_provider.h"
#include "themes/contrast.h"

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
    // The multiline option lets ^ match at every line start, not just at the start of the text. A
    // line "VmRSS:   51234 kB" yields 51234.
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+) kB").arg(QLatin1String(field)),
                                  QRegularExpression::MultilineOption);
    const auto match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// The contrast a reader sees within `area`: its commonest colour is the ground, the pixel that stands
// out most from it the text.
double shownContrast(const QImage &image, const QRect &area, QColor *ground = nullptr, QColor *ink = nullptr)
{
    // Colours are counted by exact value, so blended glyph edges spread over many small entries
    // while the flat background gathers in one. An empty area counts nothing and ends with the
    // ratio 1.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb commonest = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    // Taking the strongest ratio, not the second commonest colour, picks the core of a glyph
    // stroke over its antialiased edges. Equal colours give 1, so a blank area returns 1 with ink
    // equal to ground.
    double best = 1;
    QRgb text = commonest;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (const double ratio = contrastRatio(QColor(it.key()), QColor(commonest)); ratio > best) {
            best = ratio;
            text = it.key();
        }
    if (ground)
        *ground = QColor(commonest);
    if (ink)
        *ink = QColor(text);
    return best;
}

} // namespace

// The reading screens on a real X display, saved for a person to look at, and the memory a chapter
// read to its end takes.
class ReadingScreenshotTest : public QObject
{
    Q_OBJECT

    static void save(ReadingFrame &frame, const QString &name)
    {
        // Settling comes first so that the grab shows the latest scroll position or page. A failed
        // QVERIFY here returns from this helper only; the calling test is marked failed but runs
        // on.
        frame.settle();
        const QImage shot = frame.view->grabWindow();
        QVERIFY(!shot.isNull());
        QVERIFY(!TestEnvironment::saveImage(shot, name).isEmpty());
    }

private slots:
    void initTestCase() { prepareAppearance(); }

    // Text on the title bar and the chapter download link on the page, as the screen shows them:
    // at least 4.5:1 (the light page's bar keeps its bright amber, as it always had).
    void barAndPageTextReads_data()
    {
        QTest::addColumn<bool>("night");
        QTest::addColumn<QString>("item");
        QTest::newRow("night title bar") << true << "appBarTitleText";
        QTest::newRow("light download link") << false << "chapterDownloadLabel";
        QTest::newRow("night download link") << true << "chapterDownloadLabel";
    }
    void barAndPageTextReads()
    {
        QFETCH(bool, night);
        QFETCH(QString, item);
        ReadingFrame frame;
        QVERIFY(QTest::qWaitForWindowExposed(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        // Chosen before the page opens; the light rows keep the mode the frame starts with.
        if (night)
            frame.container->read(themeModeProvider).select(int(ThemeMode::Dark));
        QQuickItem *page = frame.open(QStringLiteral("/chapter"), 2);
        QVERIFY(page);
        // Searched in the whole frame, not under the page, as the item may be the title bar's
        // text.
        QTRY_VERIFY(frame.find(item));
        QTRY_VERIFY(frame.find(QStringLiteral("rangeDetails"), page));
        frame.settle();
        QTest::qWait(300);
        const QImage shot = frame.view->grabWindow();
        QVERIFY(
            !TestEnvironment::saveImage(shot, QStringLiteral("contrast_%1_%2.png").arg(night ? "night" : "light", item))
                 .isEmpty());
        QQuickItem *text = frame.find(item);
        // Item geometry is in logical units and the grab in device pixels. At a ratio of 2, an
        // item at (10, 20) sized 100x30 covers (20, 40) to (220, 100) in the image.
        const qreal ratio = shot.devicePixelRatio();
        const QRectF scene = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        const QRect area(QPointF(scene.topLeft() * ratio).toPoint(), QPointF(scene.bottomRight() * ratio).toPoint());
        QColor ground;
        QColor ink;
        // Clipping keeps the pixel reads inside the image. An item wholly outside it leaves an
        // empty area, whose ratio of 1 fails the check below.
        const double shown = shownContrast(shot, area.intersected(shot.rect()), &ground, &ink);
        QVERIFY2(shown >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), ground.name()).arg(shown)));
    }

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
        // The baseline is taken once the first card has its text, so the later figure can be set
        // against a page already in use.
        const qint64 rssAtStart = statusKb("VmRSS");

        save(frame, QStringLiteral("reading_chapter2_top.png"));
        // A little way down: the first card's verses, translation and actions, the second card's subject.
        list->setProperty("contentY", list->property("contentY").toReal() + 420);
        save(frame, QStringLiteral("reading_chapter2.png"));

        // Asked of the repository directly, which gives a count independent of what the list has
        // loaded.
        const int total = int(await(frame.container->read(rangeRepositoryProvider).getChapterRanges(2)).size());
        int mostCards = 0;
        // The cap stops a chapter that never reports its end from looping for good; the isEnd
        // check after the loop then fails.
        for (int round = 0; round < 500 && !watch->property("isEnd").toBool(); ++round) {
            // Read before the jump, since a page arriving during it would otherwise go unnoticed
            // and cost the full two-second wait.
            const int offset = watch->property("offset").toInt();
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
            // A round that brings no page is simply tried again.
            (void)QTest::qWaitFor([&] { return watch->property("offset").toInt() > offset; }, 2000);
            // Visibility::Any counts cards that exist outside the view too, which is what the
            // limit on living cards is about. The count is sampled once a round.
            mostCards =
                std::max(mostCards,
                         int(frame.findAll(QStringLiteral("rangeDetails"), page, quick_items::Visibility::Any).size()));
        }
        QVERIFY(watch->property("isEnd").toBool());
        // The offset ends one above the number of ranges: 40 ranges would end at 41.
        QCOMPARE(watch->property("offset").toInt(), total + 1);
        // The last page was added after the loop's final jump, so the view has to move down once
        // more.
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        save(frame, QStringLiteral("reading_chapter2_end.png"));
        QVERIFY(frame.find(QStringLiteral("chapterArrows"), page));

        // Cards far from the view are let go: never all of the chapter's at once.
        QVERIFY2(mostCards < total, qPrintable(QStringLiteral("%1 of %2 cards alive").arg(mostCards).arg(total)));

        const qint64 rss = statusKb("VmRSS");
        // VmHWM is the peak of the whole process, so tests run earlier in the same process count
        // towards it.
        const qint64 peak = statusKb("VmHWM");
        // The figure in brackets is the resident size at the first card, not the growth since
        // then.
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
        // The temporary stream flushes into the file when it is destroyed at the end of this
        // statement.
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
        // The starting page must finish reading its verses before the table goes away, or its own
        // queries could fail too.
        QTRY_VERIFY(frame.find(QStringLiteral("versesParagraph"), frame.page()));
        QTRY_VERIFY(
            !frame.find(QStringLiteral("versesParagraph"), frame.page())->property("text").toString().isEmpty());
        // With the table renamed, a query naming language_range fails while the database itself
        // stays open.
        QVERIFY(frame.execOnContent("ALTER TABLE language_range RENAME TO language_range_away"));
        // Registered before the page opens, because the warning may be logged during opening. Qt
        // Test also fails the test if the message never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: "));
        QQuickItem *page = frame.open(QStringLiteral("/range"), 3);
        QTRY_VERIFY(frame.find(QStringLiteral("rangeFailed"), page));
        QVERIFY(frame.find(QStringLiteral("retryButton"), page));
        save(frame, QStringLiteral("error_with_retry.png"));
    }
};

// The Q_OBJECT class lives in a .cpp file, so the moc file has to be included after it.
QTEST_MAIN(ReadingScreenshotTest)
#include "reading_screenshot_test.moc"
