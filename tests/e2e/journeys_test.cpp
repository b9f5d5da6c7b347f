// What a reader does with the built program, start to end: started as a user starts it, on a real
// display, with a local backend and recitation server, driven by real pointer and keyboard input.
#include "journey_support.h"

#include "support/mp3_fixture.h"

#include <QRegularExpression>
#include <QTest>

namespace {
// A word found in three ranges of the shipped content.
const QString kSearchWord = QStringLiteral("石榴");
const qint64 kSearchMatches = 3;

// The Arabic-Indic number that follows the highlighted verse in a verses paragraph, as an integer;
// 0 when no verse is highlighted.
int highlightedVerse(const QString &paragraph)
{
    const qsizetype at = paragraph.indexOf(QStringLiteral("#f3d29f"));
    if (at < 0)
        return 0;
    // The number hangs on its verse by a no-break space.
    static const QRegularExpression number(QStringLiteral("[ \\x{00A0}]([\\x{0660}-\\x{0669}]+)<"));
    const QRegularExpressionMatch match = number.match(paragraph, at);
    if (!match.hasMatch())
        return 0;
    int value = 0;
    for (const QChar c : match.captured(1))
        value = value * 10 + (c.unicode() - 0x0660);
    return value;
}

// The recitation server's name for a verse's file.
QString verseFile(int chapter, int verse)
{
    return QStringLiteral("%1%2").arg(chapter, 3, 10, QLatin1Char('0')).arg(verse, 3, 10, QLatin1Char('0'));
}

// The program's options with its recitation log on: it says which verse it starts ("reciting 1:2 ...").
ProgramSession::Options listening(const Journey &journey)
{
    ProgramSession::Options options = journey.options();
    options.environment << QStringLiteral("QT_LOGGING_RULES=mirvale.recitation.debug=true");
    return options;
}

// The verses started so far, in order, as "chapter:verse".
QStringList recitedVerses(const QByteArray &log)
{
    static const QRegularExpression line(QStringLiteral("reciting (\\d+:\\d+) of range"));
    QStringList verses;
    auto it = line.globalMatch(QString::fromUtf8(log));
    while (it.hasNext())
        verses << it.next().captured(1);
    return verses;
}

} // namespace

class JourneysTest : public QObject
{
    Q_OBJECT

private slots:
    // First start: the shipped database is copied, the backend is asked with version 2, and chapter 1
    // shows after the fixed wait.
    void firstStart()
    {
        Journey journey;
        ProgramSession program(journey.options(true));
        startOnChapterOne(program);
        QVERIFY(QFile::exists(journey.mainDb()));
        QCOMPARE(journey.backend.versionChecks(), QList<QString>{QStringLiteral("2")});
        QCOMPARE(journey.settings().value("app-mainDBVersion").toInteger(), 2);
        QVERIFY(program.waitUntil([&] { return program.timingMark(QStringLiteral("chapter 1 shown")).has_value(); }));
        QVERIFY(*program.timingMark(QStringLiteral("chapter 1 shown")) >= 2500);
        QVERIFY(program.has(QStringLiteral("chapterInformation")));
        QVERIFY(!program.screenshot(QStringLiteral("first_start.png")).isEmpty());
        closeCleanly(program);
    }

    // Update: version 3 is offered with a changed database; after a restart the program reads it.
    void update()
    {
        Journey journey;
        const QString subject = QStringLiteral("更新后的主题");
        const QByteArray changed = changedDatabase(journey.home.home(), subject);
        QVERIFY(!changed.isEmpty());
        journey.backend.offer(3, changed);
        QVERIFY(tookTheUpdate(journey, 3));
        QCOMPARE(journey.backend.downloads(), 1);
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        QCOMPARE(plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text"))), subject);
        QCOMPARE(journey.backend.versionChecks().last(), QStringLiteral("3"));
        QCOMPARE(journey.backend.downloads(), 1);
        closeCleanly(program);
    }

    // Read: chapter 2 from the drawer, to its end, on to chapter 3 by the arrow; a range by its subject
    // and back.
    void read()
    {
        Journey journey;
        ProgramSession program(journey.options());
        startOnChapterOne(program);

        QVERIFY(openChapterTwo(program));
        QVERIFY(program.scrollToTheEnd(QStringLiteral("chapterList"),
                                       [&] { return program.has(QStringLiteral("chapterArrows")); }));
        QVERIFY(!program.screenshot(QStringLiteral("read_chapter2_end.png")).isEmpty());
        QVERIFY(program.property(QStringLiteral("previousChapterButton"), QStringLiteral("enabled")).toBool());
        QVERIFY(program.click(QStringLiteral("nextChapterButton")));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt() == 3
                && program.has(QStringLiteral("rangeDetails"));
        }));

        QVERIFY(program.reveal(QStringLiteral("chapterList"), QStringLiteral("subjectButton"), 1));
        const QString subject = plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text")));
        QVERIFY(program.click(QStringLiteral("subjectButton")));
        QVERIFY(program.waitForItem(QStringLiteral("rangeScreen")));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("backButton")); }));
        QCOMPARE(plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text"))), subject);
        QVERIFY(!program.screenshot(QStringLiteral("read_range.png")).isEmpty());
        QVERIFY(program.click(QStringLiteral("backButton")));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("rangeScreen")); }));
        QCOMPARE(program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt(), 3);
        closeCleanly(program);
    }

    // Listen: play a range, the highlight moves from verse to verse, stop, play again.
    void listen()
    {
        Journey journey(makeMp3(0.8, 440, QDir::tempPath()));
        ProgramSession program(listening(journey));
        startOnChapterOne(program);
        const auto highlighted = [&] {
            return highlightedVerse(
                program.property(QStringLiteral("versesParagraph"), QStringLiteral("text")).toString());
        };
        QCOMPARE(highlighted(), 0);
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY2(program.waitUntil([&] { return highlighted() >= 1; }), program.log().constData());
        QVERIFY(program.waitUntil([&] { return highlighted() >= 2; }));
        QVERIFY(program.has(QStringLiteral("stopIcon")));
        QVERIFY(!program.screenshot(QStringLiteral("listen_playing.png")).isEmpty());
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("playIcon")); }));
        // Paused: the highlight stays on its verse, and playing again goes on from there.
        const int paused = highlighted();
        QVERIFY(paused >= 2);
        QTest::qWait(1500);
        QCOMPARE(highlighted(), paused);
        const int started = int(recitedVerses(program.log()).size());
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("stopIcon")); }));
        QVERIFY(program.waitUntil([&] { return highlighted() > paused; }));
        QVERIFY(program.waitUntil([&] { return recitedVerses(program.log()).size() > started; }));
        // The paused verse went on from where it was: the next verse started is the one after it.
        QCOMPARE(recitedVerses(program.log()).value(started), QStringLiteral("1:%1").arg(paused + 1));
        QCOMPARE(journey.backend.audioRequests().first(), QStringLiteral("001001"));

        // At the range's end nothing stays highlighted, and play starts it again at its first verse.
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("playIcon")); }, 30000));
        QCOMPARE(highlighted(), 0);
        const int ended = int(recitedVerses(program.log()).size());
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY(program.waitUntil([&] { return recitedVerses(program.log()).size() > ended; }));
        QCOMPARE(recitedVerses(program.log()).at(ended), QStringLiteral("1:1"));
        closeCleanly(program);
    }

    // A verse file missing on the server: the reader is told so, once, and the recitation goes on with
    // the next verse; at the range's end play starts the range again.
    void listenThroughAMissingVerse()
    {
        Journey journey(makeMp3(0.5, 440, QDir::tempPath()));
        journey.backend.setMissingVerse(verseFile(1, 2));
        ProgramSession program(listening(journey));
        startOnChapterOne(program);
        const auto highlighted = [&] {
            return highlightedVerse(
                program.property(QStringLiteral("versesParagraph"), QStringLiteral("text")).toString());
        };
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("toast"), QStringLiteral("text")).toString()
                == QStringLiteral("这节经文暂无朗诵音频");
        }));
        QVERIFY(program.waitUntil([&] { return highlighted() == 3; }));
        QVERIFY(
            program.waitUntil([&] { return program.has(QStringLiteral("playIcon")) && highlighted() == 0; }, 30000));
        const QStringList verses = recitedVerses(program.log());
        QVERIFY(verses.startsWith(QStringLiteral("1:1")));
        QVERIFY(!verses.contains(QStringLiteral("1:2"))); // reported, not played
        QVERIFY(verses.contains(QStringLiteral("1:3")));
        QCOMPARE(program.log().count("001002.mp3 is not on the server"), 1); // reported once
        const qsizetype before = verses.size();
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY(program.waitUntil([&] { return recitedVerses(program.log()).size() > before; }));
        QCOMPARE(recitedVerses(program.log()).at(before), QStringLiteral("1:1"));
        QVERIFY(program.waitUntil([&] { return highlighted() == 1; }));
        closeCleanly(program);
    }

    // Leaving the page a recitation was started on stops it: no control would be left to stop it.
    void leavingThePageStopsTheRecitation()
    {
        Journey journey(makeMp3(0.8, 440, QDir::tempPath()));
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY(program.waitUntil([&] { return journey.backend.audioRequests().size() >= 2; }));
        QVERIFY(program.click(QStringLiteral("searchButton")));
        QVERIFY(program.waitForItem(QStringLiteral("searchField")));
        QVERIFY(program.click(QStringLiteral("searchField")));
        QVERIFY(program.typeInto(QStringLiteral("searchField"), kSearchWord));
        program.key(QStringLiteral("Return"));
        QVERIFY(program.waitForItem(QStringLiteral("searchScreen")));
        const qsizetype asked = journey.backend.audioRequests().size();
        QTest::qWait(3000); // more than three verses' worth
        QCOMPARE(journey.backend.audioRequests().size(), asked);
        QVERIFY(program.click(QStringLiteral("backButton")));
        QVERIFY(program.waitForItem(QStringLiteral("playIcon")));
        QCOMPARE(
            highlightedVerse(program.property(QStringLiteral("versesParagraph"), QStringLiteral("text")).toString()),
            0);
        closeCleanly(program);
    }

    // Find: a Chinese word typed in the title bar; the results scrolled to their end; one opened.
    void find()
    {
        Journey journey;
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        QVERIFY(program.click(QStringLiteral("searchButton")));
        QVERIFY(program.waitForItem(QStringLiteral("searchField")));
        QVERIFY(program.click(QStringLiteral("searchField")));
        QVERIFY(program.typeInto(QStringLiteral("searchField"), kSearchWord));
        program.key(QStringLiteral("Return"));
        QVERIFY(program.waitForItem(QStringLiteral("searchScreen")));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("searchHeaderCount"), QStringLiteral("text")).toString()
                == QString::number(kSearchMatches);
        }));
        QVERIFY(program.waitForItem(QStringLiteral("rangeDetails")));
        (void)program.settledItem(QStringLiteral("searchScreen"));
        QVERIFY(!program.screenshot(QStringLiteral("find_results.png")).isEmpty());
        QVERIFY(program.scrollToTheEnd(QStringLiteral("searchList"),
                                       [&] { return !program.has(QStringLiteral("searchLoading")); }));
        // Back up to the last card's subject and open that range.
        QVERIFY(program.reveal(QStringLiteral("searchList"), QStringLiteral("subjectButton"), -1));
        const QString subject = plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text")));
        QVERIFY(program.click(QStringLiteral("subjectButton")));
        QVERIFY(program.waitForItem(QStringLiteral("rangeScreen")));
        QVERIFY(program.waitUntil([&] {
            return plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text"))) == subject;
        }));
        closeCleanly(program);
    }

    // Content with an English row beside every Chinese one: a range opened by its subject and one
    // opened from a search result show their Chinese commentary.
    void twoLanguageContent()
    {
        Journey journey;
        const QString english = QStringLiteral("English subject");
        const QByteArray bilingual = bilingualDatabase(journey.home.home(), english);
        QVERIFY(!bilingual.isEmpty());
        journey.backend.offer(3, bilingual);
        QVERIFY(tookTheUpdate(journey, 3));
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        const auto shownSubject = [&] {
            return plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text")));
        };
        const QString subject = shownSubject();
        QVERIFY(!subject.isEmpty() && subject != english.toUpper());

        QVERIFY(program.click(QStringLiteral("subjectButton")));
        QVERIFY(program.waitForItem(QStringLiteral("rangeScreen")));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("backButton")); }));
        QVERIFY2(program.waitUntil([&] { return shownSubject() == subject; }), program.log().constData());
        QVERIFY(!program.has(QStringLiteral("rangeFailed")));
        QVERIFY(!program.screenshot(QStringLiteral("two_languages_range.png")).isEmpty());

        QVERIFY(program.click(QStringLiteral("searchButton")));
        QVERIFY(program.waitForItem(QStringLiteral("searchField")));
        QVERIFY(program.click(QStringLiteral("searchField")));
        QVERIFY(program.typeInto(QStringLiteral("searchField"), kSearchWord));
        program.key(QStringLiteral("Return"));
        QVERIFY(program.waitForItem(QStringLiteral("searchScreen")));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("searchHeaderCount"), QStringLiteral("text")).toString()
                == QString::number(kSearchMatches);
        }));
        (void)program.settledItem(QStringLiteral("searchScreen"));
        QVERIFY(program.scrollToTheEnd(QStringLiteral("searchList"),
                                       [&] { return !program.has(QStringLiteral("searchLoading")); }));
        QVERIFY(program.reveal(QStringLiteral("searchList"), QStringLiteral("subjectButton"), -1));
        const QString found = shownSubject();
        QVERIFY(!found.isEmpty() && found != english.toUpper());
        QVERIFY(program.click(QStringLiteral("subjectButton")));
        QVERIFY(program.waitForItem(QStringLiteral("rangeScreen")));
        QVERIFY2(program.waitUntil([&] { return shownSubject() == found; }), program.log().constData());
        QVERIFY(!program.has(QStringLiteral("rangeFailed")));
        QVERIFY(!program.screenshot(QStringLiteral("two_languages_search_range.png")).isEmpty());
        closeCleanly(program);
    }

    // Two searches typed in the title bar, then back: the bar above the first results shows the
    // first query again.
    void searchTwiceAndBack()
    {
        Journey journey;
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        const QString second = QStringLiteral("葡萄");
        QVERIFY(program.click(QStringLiteral("searchButton")));
        QVERIFY(program.waitForItem(QStringLiteral("searchField")));
        QVERIFY(program.click(QStringLiteral("searchField")));
        QVERIFY(program.typeInto(QStringLiteral("searchField"), kSearchWord));
        program.key(QStringLiteral("Return"));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("searchScreen"), QStringLiteral("searchText")).toString()
                == kSearchWord
                && program.has(QStringLiteral("backButton"));
        }));
        (void)program.settledItem(QStringLiteral("searchScreen"));
        QVERIFY(program.scrollToTheEnd(QStringLiteral("searchList"),
                                       [&] { return !program.has(QStringLiteral("searchLoading")); }));
        // The results page's own bar: search mode on, the field typed into, a second search.
        QVERIFY(program.click(QStringLiteral("searchButton")));
        QVERIFY(program.waitForItem(QStringLiteral("searchField")));
        QCOMPARE(program.property(QStringLiteral("searchField"), QStringLiteral("text")).toString(), kSearchWord);
        QVERIFY(program.click(QStringLiteral("searchField")));
        program.key(QStringLiteral("ctrl+a"));
        QVERIFY(program.typeInto(QStringLiteral("searchField"), second));
        program.key(QStringLiteral("Return"));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("searchScreen"), QStringLiteral("searchText")).toString() == second
                && !program.has(QStringLiteral("searchField"));
        }));

        (void)program.settledItem(QStringLiteral("searchScreen"));
        QVERIFY(program.click(QStringLiteral("backButton")));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("searchScreen"), QStringLiteral("searchText")).toString()
                == kSearchWord
                && program.item(QStringLiteral("searchScreen")).value(QLatin1String("count")).toInt() == 1;
        }));
        // Whatever the bar shows above the first results, it is never the second query.
        if (program.has(QStringLiteral("searchField")))
            QCOMPARE(program.property(QStringLiteral("searchField"), QStringLiteral("text")).toString(), kSearchWord);
        // The second page has gone down out of sight.
        (void)program.waitUntil(
            [&] { return program.item(QStringLiteral("searchScreen")).value(QLatin1String("count")).toInt() == 1; });
        QVERIFY(!program.screenshot(QStringLiteral("search_twice_back.png")).isEmpty());
        closeCleanly(program);
    }

    // Settings: the text size set to "+3x" holds after a restart and the reading text is larger.
    void settings()
    {
        Journey journey;
        qreal before = 0;
        {
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            before = program.property(QStringLiteral("versesPanel"), QStringLiteral("verseSize")).toDouble();
            QVERIFY(before > 0);
            QVERIFY(program.click(QStringLiteral("moreMenuButton")));
            QVERIFY(program.waitForItem(QStringLiteral("moreMenuEntry2")));
            QVERIFY(program.click(QStringLiteral("moreMenuEntry2")));
            QVERIFY(program.waitForItem(QStringLiteral("fontSizeSlider")));
            const QJsonObject slider = program.item(QStringLiteral("fontSizeSlider"));
            // The far end of the slider's groove is the largest size.
            QVERIFY(
                program.click(QStringLiteral("fontSizeSlider"),
                              QPointF(slider.value("width").toDouble() - 6, slider.value("height").toDouble() / 2)));
            QVERIFY(program.waitUntil(
                [&] { return program.property(QStringLiteral("legend4"), QStringLiteral("highlighted")).toBool(); }));
            QVERIFY(!program.screenshot(QStringLiteral("settings_sheet.png")).isEmpty());
            QVERIFY(program.waitUntil(
                [&] { return journey.settings().value("app-font_size_multiplier") == QStringLiteral("1.4"); }));
            closeCleanly(program);
        }
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        const qreal after = program.property(QStringLiteral("versesPanel"), QStringLiteral("verseSize")).toDouble();
        QCOMPARE(after, before * 1.4);
        closeCleanly(program);
    }

    // The frameless window is resized by dragging its rim: an edge moves one side, a corner two, and
    // the window never gets smaller than its minimum size.
    void resizeByTheRim()
    {
        Journey journey;
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        QVERIFY(program.waitForItem(QStringLiteral("resizeGripRight")));
        const QRect start = program.windowGeometry().value_or(QRect());
        QVERIFY(start.isValid());
        const qreal midY = start.height() / 2.0;

        // The right edge, 160 to the right: only the width grows, the window stays in place.
        program.drag(QPointF(start.width() - 2, midY), QPointF(start.width() - 2 + 160, midY));
        QVERIFY(program.waitUntil(
            [&] { return program.windowGeometry().value_or(QRect()).width() == start.width() + 160; }, 10000));
        QCOMPARE(program.windowGeometry()->height(), start.height());
        QCOMPARE(program.windowGeometry()->topLeft(), start.topLeft());

        // The bottom right corner: both sizes grow, and the frame follows the new size.
        const QRect wider = *program.windowGeometry();
        program.drag(QPointF(wider.width() - 3, wider.height() - 3),
                     QPointF(wider.width() - 3 + 40, wider.height() - 3 + 60));
        QVERIFY(program.waitUntil(
            [&] { return program.windowGeometry().value_or(QRect()).size() == wider.size() + QSize(40, 60); }, 10000));
        QVERIFY(program.waitUntil(
            [&] {
                return program.property(QStringLiteral("desktopApp"), QStringLiteral("height")).toDouble()
                    == wider.height() + 60;
            },
            10000));
        QVERIFY(!program.screenshot(QStringLiteral("window_resized.png")).isEmpty());

        // Far past the minimum: the window stops at it.
        const QRect bigger = *program.windowGeometry();
        program.drag(QPointF(bigger.width() - 2, midY), QPointF(bigger.width() - 2 - 900, midY));
        QVERIFY(program.waitUntil([&] { return program.windowGeometry().value_or(QRect()).width() == 1024; }, 10000));
        QCOMPARE(program.windowGeometry()->topLeft(), start.topLeft());
        closeCleanly(program);
    }

    // Note: the form sends the four fields; a rejected note shows the backend's reason.
    void note()
    {
        Journey journey;
        ProgramSession program(journey.options());
        startOnChapterOne(program);
        const qint64 rangeId = program.property(QStringLiteral("rangeDetails"), QStringLiteral("rangeId")).toInteger();
        QVERIFY(rangeId > 0);
        journey.backend.rejectNotes(
            422, R"({"message": {"user_email": ["The user email must be a valid email address."]}})");

        // The card's actions are at its foot: scroll down to them.
        QVERIFY(program.reveal(QStringLiteral("chapterList"), QStringLiteral("warningButton"), 1));
        QVERIFY(program.click(QStringLiteral("warningButton")));
        QVERIFY(program.waitForItem(QStringLiteral("reporterName")));
        QVERIFY(program.click(QStringLiteral("reporterName")));
        program.type(QStringLiteral("Amina"));
        QVERIFY(program.click(QStringLiteral("reporterEmail")));
        program.type(QStringLiteral("amina-at-example"));
        QVERIFY(program.click(QStringLiteral("reporterNote")));
        program.type(QStringLiteral("Verse 3 is missing a word."));
        QVERIFY(program.click(QStringLiteral("reporterSave")));
        QVERIFY(program.waitForItem(QStringLiteral("reporterErrorText")));
        const QString error = program.property(QStringLiteral("reporterErrorText"), QStringLiteral("text")).toString();
        QVERIFY2(error.contains(QStringLiteral("邮")), qPrintable(error)); // the e-mail rejection, translated
        // The reason stands above the fields, and the buttons are back.
        QVERIFY(program.waitForItem(QStringLiteral("reporterSave")));
        const QJsonObject box = program.item(QStringLiteral("reporterErrorBox"));
        QVERIFY(box.value("y").toDouble() + box.value("height").toDouble()
                <= program.item(QStringLiteral("reporterName")).value("y").toDouble());
        QVERIFY(!program.screenshot(QStringLiteral("note_rejected.png")).isEmpty());

        journey.backend.rejectNotes(0, {});
        QVERIFY(program.click(QStringLiteral("reporterEmail")));
        program.key(QStringLiteral("ctrl+a"));
        program.type(QStringLiteral("amina@example.org"));
        QVERIFY(program.click(QStringLiteral("reporterSave")));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("reporterName")); }));
        QVERIFY(program.waitForItem(QStringLiteral("toast")));

        const QList<QJsonObject> notes = journey.backend.notes();
        QCOMPARE(notes.size(), 2);
        const QJsonObject sent = notes.last();
        QCOMPARE(sent.value("range_id").toInteger(), rangeId);
        QCOMPARE(sent.value("user_name").toString(), QStringLiteral("Amina"));
        QCOMPARE(sent.value("user_email").toString(), QStringLiteral("amina@example.org"));
        QCOMPARE(sent.value("note").toString(), QStringLiteral("Verse 3 is missing a word."));
        closeCleanly(program);
    }
};

QTEST_MAIN(JourneysTest)
#include "journeys_test.moc"
