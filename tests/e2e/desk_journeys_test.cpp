#include "journey_support.h"

#include <QtTest>

class DeskJourneysTest : public QObject
{
    Q_OBJECT

    static void startOnChapterOne(ProgramSession &program)
    {
        QString why;
        QVERIFY2(program.start(&why), qPrintable(why));
        QVERIFY2(program.waitForItem(QStringLiteral("rangeDetails"), 30000), program.log().constData());
        QCOMPARE(program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt(), 1);
    }

    static void closeCleanly(ProgramSession &program)
    {
        const std::optional<int> code = program.close();
        QVERIFY2(code.has_value(), program.log().constData());
        QCOMPARE(*code, 0);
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
            QVERIFY(program.waitForItem(QStringLiteral("chapterRow2")));
            QVERIFY(program.click(QStringLiteral("chapterRow2")));
            QVERIFY(program.waitUntil([&] {
                return program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt() == 2
                       && program.has(QStringLiteral("rangeDetails"));
            }));
            QVERIFY(program.reveal(QStringLiteral("chapterList"), QStringLiteral("subjectButton"), 1));
            subject = plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text")));
            QVERIFY(program.click(QStringLiteral("subjectButton")));
            QVERIFY(program.waitForItem(QStringLiteral("rangeScreen")));
            QVERIFY(program.waitUntil([&] {
                return plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text"))) == subject;
            }));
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

    // A place that a content change took away falls back to its chapter, and with no chapter, to no
    // offer at all.
    void aPlaceThatIsGoneFallsBack_data()
    {
        QTest::addColumn<int>("chapter");
        QTest::addColumn<int>("verse");
        QTest::addColumn<QString>("offer");
        QTest::newRow("verse gone") << 3 << 9000 << QString::fromUtf8("继续阅读：第 3 章");
        QTest::newRow("chapter gone") << 999 << 1 << QString();
    }

    void aPlaceThatIsGoneFallsBack()
    {
        QFETCH(int, chapter);
        QFETCH(int, verse);
        QFETCH(QString, offer);
        Journey journey;
        {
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
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(settings).toJson());
        file.close();

        ProgramSession program(journey.options());
        startOnChapterOne(program);
        if (offer.isEmpty()) {
            // The check has had its time once the drawer and the first card are there.
            QVERIFY(program.waitForItem(QStringLiteral("chapterRow2")));
            QTest::qWait(1500);
            QVERIFY(!program.has(QStringLiteral("resumeBar")));
            closeCleanly(program);
            return;
        }
        QVERIFY(program.waitForItem(QStringLiteral("resumeBar")));
        QCOMPARE(program.property(QStringLiteral("resumeText"), QStringLiteral("text")).toString(), offer);
        QVERIFY(program.click(QStringLiteral("resumeButton")));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt() == chapter;
        }));
        QVERIFY(!program.has(QStringLiteral("resumeBar")));
        closeCleanly(program);
    }
};

QTEST_MAIN(DeskJourneysTest)
#include "desk_journeys_test.moc"
