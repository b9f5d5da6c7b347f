// A listener's journeys through the built program: continuous play across a range and a chapter,
// repeats and speed chosen beside the play button, and a chapter downloaded, then heard with the
// recitation server gone. The program's own log (category mirvale.recitation) says which verse it
// recites and at what speed; the window shows the rest.
#include "journey_support.h"

#include "support/mp3_fixture.h"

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
