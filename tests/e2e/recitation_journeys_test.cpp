// A listener's journeys through the built program: continuous play across a range and a chapter,
// repeats and speed chosen beside the play button, and a chapter downloaded, then heard with the
// recitation server gone. The program's own log (category mirvale.recitation) says which verse it
// recites and at what speed; the window shows the rest.
#include "journey_support.h"

#include "support/mp3_fixture.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace {
const QString kFailureToast = QStringLiteral("无法连接服务器，请检查网络后重试");

// The verses recited so far, in order, as "chapter:verse", and the speeds they were recited at.
struct Recited
{
    QStringList verses;
    QStringList speeds;
};

Recited recited(const QByteArray &log)
{
    static const QRegularExpression line(QStringLiteral("reciting (\\d+:\\d+) of range \\d+ at ([0-9.]+)x"));
    Recited r;
    auto it = line.globalMatch(QString::fromUtf8(log));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        r.verses << m.captured(1);
        r.speeds << m.captured(2);
    }
    return r;
}

ProgramSession::Options listening(const Journey &journey)
{
    ProgramSession::Options options = journey.options();
    options.environment << QStringLiteral("QT_LOGGING_RULES=mirvale.recitation.debug=true");
    return options;
}

QRectF rectOf(const QJsonObject &item)
{
    return {item.value("x").toDouble(), item.value("y").toDouble(), item.value("width").toDouble(),
            item.value("height").toDouble()};
}

// Wheels the chapter list until the first play button on screen sits in the window's last 150 pixels.
bool playButtonNearTheBottom(ProgramSession &program, qreal windowHeight)
{
    // Down a notch at a time: the button on screen goes up and off, the next card's comes up from below.
    for (int i = 0; i < 120; ++i) {
        const QJsonObject button = program.item(QStringLiteral("playButton"));
        const qreal bottom = rectOf(button).bottom();
        if (button.value("found").toBool() && bottom > windowHeight - 150 && bottom < windowHeight - 20)
            return true;
        program.wheel(QStringLiteral("chapterList"), 1);
        QTest::qWait(100);
    }
    return false;
}

// Pixels of band (an inner strip of the panel, between its border and its choices) that are not
// the panel's colour.
int foreignPixels(const QImage &screen, const QRectF &panel, QRgb colour)
{
    int foreign = 0;
    const QRect inner = panel.toAlignedRect().adjusted(3, 3, -3, -3);
    const QRect core = inner.adjusted(6, 6, -6, -6);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            if (core.contains(x, y) || !screen.rect().contains(x, y))
                continue;
            const QRgb p = screen.pixel(x, y);
            if (qAbs(qRed(p) - qRed(colour)) > 3 || qAbs(qGreen(p) - qGreen(colour)) > 3
                || qAbs(qBlue(p) - qBlue(colour)) > 3)
                ++foreign;
        }
    return foreign;
}
} // namespace

class RecitationJourneysTest : public QObject
{
    Q_OBJECT

private slots:
    // Continuous play, started with the space bar: chapter 1's ranges one after another, then chapter
    // 2's first range, with chapter 2's page opened to follow. The switch is remembered.
    void continuousAcrossRangesAndChapters()
    {
        Journey journey(makeMp3(0.25, 440, QDir::tempPath()));
        ProgramSession program(listening(journey));
        startOnChapterOne(program);
        QVERIFY(program.click(QStringLiteral("continuousButton")));
        QVERIFY(program.waitUntil([&] { return journey.settings().value("app-recitation_continuous").toInt() == 1; }));
        program.key(QStringLiteral("space"));
        QVERIFY2(program.waitUntil([&] { return recited(program.log()).verses.contains("2:1"); }, 60000),
                 program.log().constData());
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt() == 2;
        }));
        const QStringList verses = recited(program.log()).verses;
        const qsizetype crossing = verses.indexOf("2:1");
        QCOMPARE(verses.mid(0, crossing), (QStringList{"1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7"}));
        QVERIFY(program.has(QStringLiteral("stopIcon"))); // still reciting, on the new page
        // Eight verses and a page change, and the program said nothing of its sound path.
        QVERIFY2(!program.log().contains("CRITICAL") && !program.log().contains("GStreamer"),
                 program.log().constData());
        QVERIFY(!program.screenshot(QStringLiteral("recitation_continuous_chapter2.png")).isEmpty());
        program.key(QStringLiteral("space"));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("playIcon")); }));
        closeCleanly(program);

        // The next run starts with continuous play on.
        ProgramSession again(listening(journey));
        startOnChapterOne(again);
        QVERIFY(again.property(QStringLiteral("continuousButton"), QStringLiteral("checked")).toBool());
        closeCleanly(again);
    }

    // Each verse twice, the range twice, at double speed: chosen beside the play button, honoured in
    // that order, and kept in the settings.
    void repeatsAndSpeed()
    {
        Journey journey(makeMp3(0.4, 440, QDir::tempPath()));
        ProgramSession program(listening(journey));
        startOnChapterOne(program);
        QVERIFY(program.click(QStringLiteral("recitationOptionsButton")));
        QVERIFY(program.waitForItem(QStringLiteral("verseRepeatChoice1")));
        QVERIFY(!program.screenshot(QStringLiteral("recitation_options.png")).isEmpty());
        QVERIFY(program.click(QStringLiteral("verseRepeatChoice1")));
        QVERIFY(program.click(QStringLiteral("rangeRepeatChoice1")));
        QVERIFY(program.click(QStringLiteral("speedChoice4")));
        program.key(QStringLiteral("Escape"));
        QVERIFY(program.waitUntil([&] {
            const QJsonObject s = journey.settings();
            return s.value("app-recitation_verse_repeat").toInt() == 2
                && s.value("app-recitation_range_repeat").toInt() == 2
                && s.value("app-recitation_speed_percent").toInt() == 200;
        }));
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("stopIcon")); }));
        QVERIFY2(program.waitUntil([&] { return program.has(QStringLiteral("playIcon")); }, 90000),
                 program.log().constData());
        const Recited r = recited(program.log());
        QVERIFY(!r.verses.isEmpty());
        // One pass of the range: each verse twice in a row, from its first verse to its last.
        const QStringList &all = r.verses;
        QCOMPARE(all.size() % 4, 0);
        const QStringList pass = all.mid(0, all.size() / 2);
        QCOMPARE(all.mid(all.size() / 2), pass); // the range a second time
        for (qsizetype i = 0; i < pass.size(); i += 2)
            QCOMPARE(pass.at(i + 1), pass.at(i));
        QCOMPARE(pass.first(), QStringLiteral("1:1"));
        QCOMPARE(r.speeds.count(QStringLiteral("2")), r.speeds.size());
        closeCleanly(program);
    }

    void optionsPanelInsideTheWindowAndByKeyboard_data()
    {
        QTest::addColumn<bool>("software");
        QTest::newRow("software renderer") << true;
        QTest::newRow("default renderer") << false;
    }

    // With the controls near the window's bottom, the options open above them on an opaque panel
    // inside the window; the keyboard moves over the choices, Enter picks one and Escape closes the
    // panel.
    void optionsPanelInsideTheWindowAndByKeyboard()
    {
        QFETCH(bool, software);
        Journey journey(makeMp3(0.25, 440, QDir::tempPath()));
        ProgramSession::Options options = listening(journey);
        if (software)
            options.environment << QStringLiteral("QT_QUICK_BACKEND=software");
        else
            options.unset << QStringLiteral("QT_QUICK_BACKEND");
        ProgramSession program(options);
        startOnChapterOne(program);
        QVERIFY(openChapterTwo(program));
        const std::optional<QRect> window = program.windowGeometry();
        QVERIFY(window);
        QVERIFY(playButtonNearTheBottom(program, window->height()));
        QTest::qWait(500);
        const QRectF button = rectOf(program.item(QStringLiteral("recitationOptionsButton")));
        QVERIFY(program.click(QStringLiteral("recitationOptionsButton")));
        QVERIFY(program.waitForItem(QStringLiteral("recitationOptionsPanel")));
        const QRectF panel = rectOf(program.settledItem(QStringLiteral("recitationOptionsPanel")));
        QVERIFY(!program
                     .screenshot(software ? QStringLiteral("recitation_options_near_bottom_software.png")
                                          : QStringLiteral("recitation_options_near_bottom_default.png"))
                     .isEmpty());
        const QRectF inside(0, 0, window->width(), window->height());
        QVERIFY2(inside.contains(panel),
                 qPrintable(QStringLiteral("panel %1,%2 %3x%4 in %5x%6")
                                .arg(panel.x())
                                .arg(panel.y())
                                .arg(panel.width())
                                .arg(panel.height())
                                .arg(window->width())
                                .arg(window->height())));
        QVERIFY(panel.bottom() <= button.top()); // above the controls
        // Nothing of the page shows through: the panel's own white all round its choices.
        QCOMPARE(foreignPixels(program.screenPixels(), panel, qRgb(255, 255, 255)), 0);

        // The first row's chosen choice has the focus: down to the range's repeats, one to the right.
        program.key(QStringLiteral("Down"));
        program.key(QStringLiteral("Right"));
        program.key(QStringLiteral("Return"));
        QVERIFY(
            program.waitUntil([&] { return journey.settings().value("app-recitation_range_repeat").toInt() == 2; }));
        program.key(QStringLiteral("Escape"));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("recitationOptionsPanel")); }));
        closeCleanly(program);
    }

    // A click on a verse recites from that verse: the verse highlighted holds the point clicked, and
    // the first verse recited is that one.
    void clickedVerseRecitesFromThere()
    {
        Journey journey(makeMp3(0.25, 440, QDir::tempPath()));
        ProgramSession program(listening(journey));
        startOnChapterOne(program);
        const QRectF paragraph = rectOf(program.settledItem(QStringLiteral("versesParagraph")));
        QVERIFY(!paragraph.isEmpty());
        // Low in the paragraph, to the left: a later verse than the first (the text runs right to left).
        const QPointF point(paragraph.left() + paragraph.width() * 0.3, paragraph.bottom() - 12);
        program.moveTo(point);
        QTest::qWait(300);
        program.clickAt(point);
        QVERIFY2(program.waitUntil([&] { return !recited(program.log()).verses.isEmpty(); }),
                 program.log().constData());
        QVERIFY(program.waitForItem(QStringLiteral("recitedVerse")));
        const QRectF verse = rectOf(program.item(QStringLiteral("recitedVerse")));
        QVERIFY2(
            verse.adjusted(-4, -4, 4, 4).contains(point),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(verse.x()).arg(verse.y()).arg(verse.width()).arg(verse.height())));
        const QString first = recited(program.log()).verses.first();
        QVERIFY2(first != QStringLiteral("1:1"), qPrintable(first));
        QVERIFY(!program.screenshot(QStringLiteral("recitation_from_clicked_verse.png")).isEmpty());
        closeCleanly(program);
    }

    // With a slow recitation server the play button shows at once that it is busy; pressing it again
    // asks nothing more of the server; the verse then plays. A server that does not answer at all
    // ends in the failure toast.
    void slowServerShowsTheButtonBusy()
    {
        Journey journey(makeMp3(0.3, 440, QDir::tempPath()));
        journey.backend.setRecitationDelayMs(3000);
        ProgramSession program(listening(journey));
        startOnChapterOne(program);
        QVERIFY(program.click(QStringLiteral("playButton")));
        // Shown while the server still holds the answer back.
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("playLoading")); }, 2500));
        QVERIFY(recited(program.log()).verses.isEmpty());
        QVERIFY(!program.screenshot(QStringLiteral("recitation_loading.png")).isEmpty());
        QTest::qWait(300);
        QVERIFY(program.click(QStringLiteral("playButton")));
        QTest::qWait(300);
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY2(program.waitUntil([&] { return !recited(program.log()).verses.isEmpty(); }, 15000),
                 program.log().constData());
        QCOMPARE(journey.backend.audioRequests().count(QStringLiteral("001001")), 1);
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("stopIcon")); }));
        QVERIFY(!program.has(QStringLiteral("playLoading")));
        program.key(QStringLiteral("space"));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("playIcon")); }));
        closeCleanly(program);

        // A server that never answers in time: the failure toast, and the button plays again.
        Journey hanging(makeMp3(0.3, 440, QDir::tempPath()));
        hanging.backend.setRecitationDelayMs(40000);
        ProgramSession again(listening(hanging));
        startOnChapterOne(again);
        QVERIFY(again.click(QStringLiteral("playButton")));
        QVERIFY(again.waitUntil([&] { return again.has(QStringLiteral("playLoading")); }, 3000));
        QVERIFY(again.waitUntil(
            [&] { return again.property(QStringLiteral("toast"), QStringLiteral("text")).toString() == kFailureToast; },
            30000));
        QVERIFY(again.waitUntil([&] { return again.has(QStringLiteral("playIcon")); }));
        QVERIFY(!again.has(QStringLiteral("playLoading")));
        closeCleanly(again);
    }

    // Continuous play on chapter 2's page: after the hand-over to its next range the verse being
    // recited lies inside the view.
    void recitedVerseStaysInViewAfterTheHandOver()
    {
        Journey journey(makeMp3(0.25, 440, QDir::tempPath()));
        ProgramSession program(listening(journey));
        startOnChapterOne(program);
        QVERIFY(openChapterTwo(program));
        QTest::qWait(500);
        QVERIFY(program.click(QStringLiteral("continuousButton")));
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("stopIcon")); }));
        // Wait for a range other than the first: the log says which range each verse belongs to.
        static const QRegularExpression range(QStringLiteral("reciting \\d+:\\d+ of range (\\d+)"));
        auto ranges = [&] {
            QStringList ids;
            auto it = range.globalMatch(QString::fromUtf8(program.log()));
            while (it.hasNext())
                ids << it.next().captured(1);
            ids.removeDuplicates();
            return ids;
        };
        QVERIFY2(program.waitUntil([&] { return ranges().size() >= 2; }, 60000), program.log().constData());
        QTest::qWait(1500);
        const std::optional<QRect> window = program.windowGeometry();
        QVERIFY(window);
        const QJsonObject verse = program.item(QStringLiteral("recitedVerse"));
        QVERIFY2(verse.value("found").toBool(), "the recited verse is not on screen");
        const QRectF box = rectOf(verse);
        QVERIFY2(box.top() >= 0 && box.bottom() <= window->height(),
                 qPrintable(
                     QStringLiteral("verse at y %1..%2 in %3").arg(box.top()).arg(box.bottom()).arg(window->height())));
        QVERIFY(!program.screenshot(QStringLiteral("recitation_after_hand_over.png")).isEmpty());
        program.key(QStringLiteral("space"));
        closeCleanly(program);
    }

    // "Download this chapter's recitation": a progress bar, then every verse kept; with the recitation
    // server gone the chapter's range still plays to its end, and nothing is reported.
    void downloadedChapterPlaysWithTheServerGone()
    {
        Journey journey(makeMp3(0.3, 440, QDir::tempPath()));
        ProgramSession program(listening(journey));
        startOnChapterOne(program);
        QVERIFY(program.click(QStringLiteral("chapterDownloadButton")));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("chapterDownloadLabel"), QStringLiteral("text")).toString()
                == QStringLiteral("本章朗诵已下载");
        }));
        QList<QString> asked = journey.backend.audioRequests();
        asked.removeDuplicates();
        QCOMPARE(asked.size(), 7);

        journey.backend.setRecitationDown(true);
        const qsizetype before = journey.backend.audioRequests().size();
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("stopIcon")); }));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("playIcon")); }, 30000));
        const QStringList verses = recited(program.log()).verses;
        QVERIFY2(verses.size() >= 2, program.log().constData());
        QCOMPARE(verses.first(), QStringLiteral("1:1"));
        QCOMPARE(journey.backend.audioRequests().size(), before); // nothing asked of the server
        QVERIFY(program.property(QStringLiteral("toast"), QStringLiteral("text")).toString() != kFailureToast);
        closeCleanly(program);
    }
};

QTEST_MAIN(RecitationJourneysTest)
#include "recitation_journeys_test.moc"
