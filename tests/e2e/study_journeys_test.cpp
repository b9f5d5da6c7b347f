// The reader's own study in the built program: a note written on a card outlives the program being
// killed a second later, and is shown folded under its card at the next start.
#include "journey_support.h"

#include <QDirIterator>
#include <QTest>

#include <sqlite3.h>

#include <csignal>

namespace {

// The note texts in the study file, read as another program would.
QStringList notesIn(const QString &folder)
{
    QDirIterator it(folder, {QStringLiteral("study.db")}, QDir::Files, QDirIterator::Subdirectories);
    QStringList texts;
    if (!it.hasNext())
        return texts;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_open_v2(it.next().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT text FROM notes", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            texts << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return texts;
}

} // namespace

class StudyJourneysTest : public QObject
{
    Q_OBJECT

private slots:
    void aNoteOutlivesAKillASecondAfterTyping()
    {
        Journey journey;
        const QString text = QString::fromUtf8("敬畏的意思");
        {
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            QVERIFY(program.reveal(QStringLiteral("chapterList"), QStringLiteral("noteButton"), 1));
            QVERIFY(program.waitUntil(
                [&] { return !program.property(QStringLiteral("chapterList"), QStringLiteral("moving")).toBool(); }));
            QVERIFY(program.click(QStringLiteral("noteButton")));
            QVERIFY(program.waitForItem(QStringLiteral("noteEditor"), 5000));
            QVERIFY(program.waitUntil([&] {
                return program.property(QStringLiteral("noteEditor"), QStringLiteral("activeFocus")).toBool();
            }));
            QVERIFY(program.typeInto(QStringLiteral("noteEditor"), text));
            QVERIFY(program.wheel(QStringLiteral("chapterList"), 2)); // for the picture: the editor in view
            QVERIFY(!program.screenshot(QStringLiteral("note_typed.png")).isEmpty());
            // Still in the editor, a second after the last key.
            QTest::qWait(1000);
            QVERIFY(program.isRunning());
            QCOMPARE(::kill(pid_t(program.pid()), SIGKILL), 0);
            QVERIFY(ProgramSession::waitUntil([&] { return !program.isRunning(); }));
        }
        QCOMPARE(notesIn(journey.home.home() + QStringLiteral("/data")), QStringList{text});

        ProgramSession program(journey.options());
        startOnChapterOne(program);
        QVERIFY(program.reveal(QStringLiteral("chapterList"), QStringLiteral("noteFolded"), 1));
        QCOMPARE(program.property(QStringLiteral("noteFolded"), QStringLiteral("text")).toString(), text);
        QVERIFY(program.wheel(QStringLiteral("chapterList"), 2));
        QVERIFY(program.waitUntil(
            [&] { return !program.property(QStringLiteral("chapterList"), QStringLiteral("moving")).toBool(); }));
        QVERIFY(!program.screenshot(QStringLiteral("note_folded.png")).isEmpty());
        // A click opens it again, with the text as it was.
        QVERIFY(program.click(QStringLiteral("noteFolded")));
        QVERIFY(program.waitForItem(QStringLiteral("noteEditor"), 5000));
        QCOMPARE(program.property(QStringLiteral("noteEditor"), QStringLiteral("text")).toString(), text);

        // In the study list from the more menu, found by a word of it, and opening its range.
        QVERIFY(program.click(QStringLiteral("moreMenuButton")));
        QVERIFY(program.waitForItem(QStringLiteral("moreMenuEntry11")));
        program.settledItem(QStringLiteral("moreMenuEntry11"));
        QVERIFY(program.click(QStringLiteral("moreMenuEntry11")));
        QVERIFY(program.waitForItem(QStringLiteral("studyRow")));
        QCOMPARE(program.property(QStringLiteral("studyRowText"), QStringLiteral("text")).toString(), text);
        QVERIFY(program.property(QStringLiteral("studyRowTitle"), QStringLiteral("text"))
                    .toString()
                    .endsWith(QStringLiteral("1:1–7")));
        QVERIFY(program.click(QStringLiteral("studySearch")));
        QVERIFY(program.typeInto(QStringLiteral("studySearch"), QString::fromUtf8("葡萄")));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("studyRow")); }));
        QVERIFY(program.has(QStringLiteral("studyEmpty")));
        program.key(QStringLiteral("BackSpace"));
        program.key(QStringLiteral("BackSpace"));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("studySearch"), QStringLiteral("text")).toString().isEmpty();
        }));
        QVERIFY(program.waitForItem(QStringLiteral("studyRow"), 5000));
        QVERIFY(program.typeInto(QStringLiteral("studySearch"), QString::fromUtf8("敬畏")));
        QVERIFY(program.waitForItem(QStringLiteral("studyRow"), 5000));
        QVERIFY(!program.screenshot(QStringLiteral("study_list.png")).isEmpty());
        QVERIFY(program.click(QStringLiteral("studyRow")));
        QVERIFY(program.waitForItem(QStringLiteral("rangeScreen")));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("studySheet")); }));
        closeCleanly(program);
    }
};

QTEST_MAIN(StudyJourneysTest)
#include "study_journeys_test.moc"
