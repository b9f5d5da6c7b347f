#include "journey_support.h"

#include <QtTest>

class DeskJourneysTest : public QObject
{
    Q_OBJECT

    // Turns the wheel over the list until the whole of the item shows.
    static bool wholeInView(ProgramSession &program, const QString &list, const QString &name)
    {
        if (!program.reveal(list, name, 1))
            return false;
        for (int turn = 0; turn < 20; ++turn) {
            // A list still moving would give heights that are soon out of date, so each
            // measurement waits for it to rest, up to 5 seconds.
            if (!ProgramSession::waitUntil([&] { return !program.property(list, QStringLiteral("moving")).toBool(); },
                                           5000))
                return false;
            const QJsonObject item = program.item(name);
            // An item 40 high with 25 showing takes another turn; with 40 showing it is whole.
            if (item.value(QLatin1String("shown")).toObject().value(QLatin1String("height")).toDouble()
                >= item.value(QLatin1String("height")).toDouble())
                return true;
            if (!program.wheel(list, 1))
                return false;
        }
        // Twenty turns without success count as failure, so an item taller than the view cannot
        // loop for ever.
        return false;
    }

    // The chapter and verses of a range in a content file, as "2:8-20"; empty when it has none.
    static QString versesOf(const QString &database, qint64 rangeId)
    {
        sqlite3 *db = nullptr;
        sqlite3_stmt *statement = nullptr;
        QString verses;
        // Each step runs only if the one before it succeeded, so a file that cannot be opened, a
        // failed query or an unknown id leaves the text empty. Read-only opening keeps the check
        // from creating or changing the file.
        if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(db, "SELECT sura_id, index_from, index_to FROM ranges WHERE id = ?", -1, &statement,
                                  nullptr)
                == SQLITE_OK
            && sqlite3_bind_int64(statement, 1, rangeId) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            verses = QStringLiteral("%1:%2-%3")
                         .arg(sqlite3_column_int64(statement, 0))
                         .arg(sqlite3_column_int64(statement, 1))
                         .arg(sqlite3_column_int64(statement, 2));
        // Both calls accept null, so this also cleans up after an early failure. The statement
        // goes first, because sqlite3_close() refuses while one is open.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return verses;
    }

private slots:
    // The range read last is offered at the next start on top of chapter 1; Enter goes back to it, and
    // the offer is gone once taken.
    void continueReadingAfterARestart()
    {
        Journey journey;
        QString subject;
        {
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            // A first start has nothing to continue.
            QVERIFY(!program.has(QStringLiteral("resumeBar")));
            QVERIFY(openChapterTwo(program));
            subject = openRangeBySubject(program);
            QVERIFY(!subject.isEmpty());
            QVERIFY(program.waitUntil([&] {
                return journey.settings().value("app-resume_chapter").toInteger() == 2
                    && journey.settings().value("app-resume_from_verse").toInteger() > 0;
            }));
            closeCleanly(program);
        }
        const qint64 from = journey.settings().value("app-resume_from_verse").toInteger();
        const qint64 to = journey.settings().value("app-resume_to_verse").toInteger();
        QVERIFY(to >= from);

        ProgramSession program(journey.options());
        startOnChapterOne(program);
        QVERIFY(program.waitForItem(QStringLiteral("resumeBar")));
        // The offer comes once the list is built: the bar shows whole, not scrolled above the view.
        QVERIFY(program.waitUntil(
            [&] {
                const QJsonObject bar = program.item(QStringLiteral("resumeBar"));
                const double height = bar.value(QLatin1String("height")).toDouble();
                return height > 0
                    && bar.value(QLatin1String("shown")).toObject().value(QLatin1String("height")).toDouble()
                    >= height - 1;
            },
            5000));
        QCOMPARE(program.property(QStringLiteral("resumeText"), QStringLiteral("text")).toString(),
                 QString::fromUtf8("继续阅读：第 2 章，第 %1–%2 节").arg(from).arg(to));
        QVERIFY(!program.screenshot(QStringLiteral("continue_reading_bar.png")).isEmpty());
        program.key(QStringLiteral("Return"));
        QVERIFY(program.waitForItem(QStringLiteral("rangeScreen")));
        QVERIFY(program.waitUntil([&] {
            return plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text"))) == subject;
        }));
        QVERIFY(program.click(QStringLiteral("backButton")));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("rangeScreen")); }));
        QVERIFY(!program.has(QStringLiteral("resumeBar")));
        closeCleanly(program);
    }

    // A range bookmarked from its card is found again from the bookmarks list after an update that
    // renumbered every range: the list opens the range that now holds the same verses.
    void aBookmarkSurvivesAnUpdateThatRenumbersRanges()
    {
        Journey journey;
        qint64 bookmarkedId = 0;
        QString subject;
        {
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            QVERIFY(openChapterTwo(program));
            subject = openRangeBySubject(program);
            QVERIFY(!subject.isEmpty());
            bookmarkedId =
                program.property(QStringLiteral("rangeNavigatorScreen"), QStringLiteral("currentRangeId")).toInt();
            QVERIFY(bookmarkedId > 0);
            // At the foot of the card, below the view at first.
            QVERIFY(wholeInView(program, QStringLiteral("rangeScroller"), QStringLiteral("bookmarkButton")));
            QVERIFY(program.click(QStringLiteral("bookmarkButton")));
            QVERIFY(program.waitUntil([&] {
                return program.property(QStringLiteral("toast"), QStringLiteral("text")).toString()
                    == QString::fromUtf8("已加入书签");
            }));
            QVERIFY(program.waitUntil([&] {
                return program.property(QStringLiteral("bookmarkButton"), QStringLiteral("iconName")).toString()
                    == QLatin1String("bookmark");
            }));
            QVERIFY(!program.screenshot(QStringLiteral("bookmark_added.png")).isEmpty());
            closeCleanly(program);
        }
        const QString verses = versesOf(journey.mainDb(), bookmarkedId);
        QVERIFY(verses.startsWith(QLatin1String("2:")));

        // Every range id reversed: the old id now names another range.
        const QByteArray renumbered =
            updatedDatabase(journey.home.home(),
                            "UPDATE ranges SET id = -id;"
                            "UPDATE ranges SET id = (SELECT COUNT(*) FROM ranges) + 1 + id;"
                            "UPDATE ayas SET range_id = (SELECT COUNT(*) FROM ranges) + 1 - range_id;"
                            "UPDATE language_range SET range_id = (SELECT COUNT(*) FROM ranges) + 1 - range_id;");
        QVERIFY(!renumbered.isEmpty());
        journey.backend.offer(3, renumbered);
        QVERIFY(tookTheUpdate(journey, 3));
        QVERIFY(versesOf(journey.mainDb(), bookmarkedId) != verses);

        ProgramSession program(journey.options());
        startOnChapterOne(program);
        QVERIFY(program.click(QStringLiteral("moreMenuButton")));
        QVERIFY(program.waitForItem(QStringLiteral("moreMenuEntry10")));
        QVERIFY(program.click(QStringLiteral("moreMenuEntry10")));
        QVERIFY(program.waitForItem(QStringLiteral("bookmarksSheet")));
        QVERIFY(program.waitForItem(QStringLiteral("bookmarkRow")));
        const QString title = program.property(QStringLiteral("bookmarkTitle"), QStringLiteral("text")).toString();
        QVERIFY2(title.endsWith(QString(verses).replace(QLatin1Char('-'), QChar(0x2013))), qPrintable(title));
        QCOMPARE(program.property(QStringLiteral("bookmarkSubject"), QStringLiteral("text")).toString(), subject);
        QVERIFY(!program.screenshot(QStringLiteral("bookmarks_list.png")).isEmpty());
        QVERIFY(program.click(QStringLiteral("bookmarkRow")));
        QVERIFY(program.waitForItem(QStringLiteral("rangeScreen")));
        QVERIFY(program.waitUntil([&] {
            return plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text"))) == subject;
        }));
        const qint64 openedId =
            program.property(QStringLiteral("rangeNavigatorScreen"), QStringLiteral("currentRangeId")).toInt();
        QVERIFY(openedId != bookmarkedId);
        QCOMPARE(versesOf(journey.mainDb(), openedId), verses);
        // The card of the renumbered range shows that it holds the bookmark.
        QVERIFY(wholeInView(program, QStringLiteral("rangeScroller"), QStringLiteral("bookmarkButton")));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("bookmarkButton"), QStringLiteral("iconName")).toString()
                == QLatin1String("bookmark");
        }));
        closeCleanly(program);
    }

    // A place that a content change took away falls back to its chapter, and with no chapter, to no
    // offer at all; chapter 1 alone is the start page itself, nothing to offer.
    void aPlaceThatIsGoneFallsBack_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("verse");
        QTest::addColumn<QString>("offer");
        // Verse 9000 lies beyond the end of the chapter, so only the chapter is left to offer.
        QTest::newRow("verse gone") << 3 << 9000 << QString::fromUtf8("继续阅读：第 3 章");
        QTest::newRow("chapter gone") << 999 << 1 << QString();
        QTest::newRow("the start page itself") << 1 << 0 << QString();
    }

    void aPlaceThatIsGoneFallsBack()
    {
        QFETCH(int, chapter);
        QFETCH(int, verse);
        QFETCH(QString, offer);
        Journey journey;
        {
            // This run leaves the settings file that is edited below, and it must be over first so
            // that it cannot write over the edit.
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            closeCleanly(program);
        }
        // As an earlier run over other content would have left it.
        QFile file(journey.settingsFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject settings = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        settings.insert("app-resume_chapter", chapter);
        settings.insert("app-resume_from_verse", verse);
        settings.insert("app-resume_to_verse", verse + 5);
        // Truncating keeps the end of a longer old text from trailing the new JSON.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(settings).toJson());
        file.close();

        ProgramSession program(journey.options());
        startOnChapterOne(program);
        if (offer.isEmpty()) {
            // The check has had its time once the drawer and the first card are there.
            QVERIFY(program.waitForItem(QStringLiteral("chapterRow2")));
            // There is no event for a bar that does not come, so the test allows it a fixed 1.5
            // seconds to appear.
            QTest::qWait(1500);
            QVERIFY(!program.has(QStringLiteral("resumeBar")));
            closeCleanly(program);
            return;
        }
        QVERIFY(program.waitForItem(QStringLiteral("resumeBar")));
        QCOMPARE(program.property(QStringLiteral("resumeText"), QStringLiteral("text")).toString(), offer);
        QVERIFY(program.click(QStringLiteral("resumeButton")));
        // For the row with verse 9000, the button must open chapter 3 itself.
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt()
                == chapter;
        }));
        QVERIFY(!program.has(QStringLiteral("resumeBar")));
        closeCleanly(program);
    }
};

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(DeskJourneysTest)
#include "desk_journeys_test.moc"
