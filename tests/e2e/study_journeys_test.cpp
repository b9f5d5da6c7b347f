// The reader's own study in the built program: a note written on a card outlives the program being
// killed a second later, and is shown folded under its card at the next start; everything exported
// through the file dialog, the study file wiped, and imported again is all there.
#include "journey_support.h"

#include "features/study/data/study_store.h"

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
    // A folder without a study file gives the same empty list as a file that holds no notes or
    // cannot be read. The callers compare with a list of one text, so each of these cases fails
    // the test.
    if (!it.hasNext())
        return texts;
    sqlite3 *db = nullptr;
    sqlite3_stmt *statement = nullptr;
    // Read-only, so that looking cannot create or change the file under test. When the open fails,
    // the prepare is skipped and statement stays null.
    if (sqlite3_open_v2(it.next().toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "SELECT text FROM notes", -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            texts << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    // The statement goes before the connection, because sqlite3_close refuses to close while a
    // statement is left. Both calls accept null, and a handle from a failed open has to be closed
    // too.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return texts;
}

// Searches all folders below, since the program chooses the subfolder itself. The path is empty
// when there is no study file yet, so callers check it before use.
QString studyFileIn(const QString &folder)
{
    QDirIterator it(folder, {QStringLiteral("study.db")}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// What the study file holds, highlights without the store's own ids.
mirvale::StudyContents contentsOf(const QString &path)
{
    // Both sides of the comparison pass through the same export and parse, so they have the same
    // form. The store is a temporary and is gone after this statement, before a program opens the
    // same file.
    mirvale::StudyContents contents = mirvale::StudyStore::parse(mirvale::StudyStore(path).exportJson());
    // An imported highlight may get another id than the seeded one had. With every id set to 0,
    // the comparison depends on the content alone.
    for (mirvale::Highlight &highlight : contents.highlights)
        highlight.id = 0;
    return contents;
}

// The bookmarks sheet from the more menu, and one of its file dialogs opened from it.
bool openFileDialog(ProgramSession &program, const QString &button)
{
    // Each step waits for the item that the next step clicks, and the first one that does not
    // appear ends the walk with false. The callers then print the program's log.
    if (!program.click(QStringLiteral("moreMenuButton")) || !program.waitForItem(QStringLiteral("moreMenuEntry10")))
        return false;
    program.settledItem(QStringLiteral("moreMenuEntry10"));
    if (!program.click(QStringLiteral("moreMenuEntry10")) || !program.waitForItem(QStringLiteral("bookmarksClose")))
        return false;
    program.settledItem(QStringLiteral("bookmarksClose"));
    // Export and import both show this list view, so its name tells that the dialog is open
    // whichever button was given.
    return program.click(button) && program.waitForItem(QStringLiteral("fileDialogListView"));
}

} // namespace

// Each test makes its own Journey, and the program sessions inside a test share that Journey's
// options, so a later start finds what an earlier one left on the disk. The sessions stand in
// blocks of their own where the next step needs the program gone.
class StudyJourneysTest : public QObject
{
    Q_OBJECT

private slots:
    // SIGKILL cannot be caught, so no saving on exit can help here: the note must have reached the
    // file while its editor was still open. The test looks for it in the file first and then in
    // the window of a second start.
    void aNoteOutlivesAKillASecondAfterTyping()
    {
        Journey journey;
        const QString text = QString::fromUtf8("敬畏的意思");
        {
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            QVERIFY(openNoteEditor(program));
            QVERIFY(program.typeInto(QStringLiteral("noteEditor"), text));
            QVERIFY(program.wheel(QStringLiteral("chapterList"), 2)); // for the picture: the editor in view
            QVERIFY(!program.screenshot(QStringLiteral("note_typed.png")).isEmpty());
            // Still in the editor, a second after the last key.
            QTest::qWait(1000);
            QVERIFY(program.isRunning());
            // A result of 0 means only that the signal was sent. The process ends a little later,
            // so the next line waits for that before the file is read.
            QCOMPARE(::kill(pid_t(program.pid()), SIGKILL), 0);
            QVERIFY(ProgramSession::waitUntil([&] { return !program.isRunning(); }));
        }
        // Read before the second start, so that nothing the second start does can account for the
        // text.
        QCOMPARE(notesIn(journey.home.home() + QStringLiteral("/data")), QStringList{text});

        ProgramSession program(journey.options());
        startOnChapterOne(program);
        QVERIFY(program.reveal(QStringLiteral("chapterList"), QStringLiteral("noteFolded"), 1));
        QCOMPARE(program.property(QStringLiteral("noteFolded"), QStringLiteral("text")).toString(), text);
        QVERIFY(program.wheel(QStringLiteral("chapterList"), 2));
        // The wheel leaves the list moving for a while. The picture and the click below need the
        // card at rest, or the click could land beside it.
        QVERIFY(program.waitUntil(
            [&] { return !program.property(QStringLiteral("chapterList"), QStringLiteral("moving")).toBool(); }));
        QVERIFY(!program.screenshot(QStringLiteral("note_folded.png")).isEmpty());
        // A click opens it again, with the text as it was.
        QVERIFY(program.click(QStringLiteral("noteFolded")));
        QVERIFY(program.waitForItem(QStringLiteral("noteEditor"), 5000));
        QCOMPARE(program.property(QStringLiteral("noteEditor"), QStringLiteral("text")).toString(), text);

        // In the study list from the more menu, found by a word of it, and opening its range.
        QVERIFY(openStudyList(program));
        QCOMPARE(program.property(QStringLiteral("studyRowText"), QStringLiteral("text")).toString(), text);
        // Chapter 1, verses 1 to 7, with an en dash between the verses. Only the end is compared,
        // so the chapter name before it is free to change.
        QVERIFY(program.property(QStringLiteral("studyRowTitle"), QStringLiteral("text"))
                    .toString()
                    .endsWith(QStringLiteral("1:1–7")));
        QVERIFY(program.click(QStringLiteral("studySearch")));
        // This word does not occur in the note, so its row has to go and the empty sign has to
        // take its place.
        QVERIFY(program.typeInto(QStringLiteral("studySearch"), QString::fromUtf8("葡萄")));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("studyRow")); }));
        QVERIFY(program.has(QStringLiteral("studyEmpty")));
        // One BackSpace for each of the two characters typed. The wait for an empty field keeps
        // the next word from being added to the rest of this one.
        program.key(QStringLiteral("BackSpace"));
        program.key(QStringLiteral("BackSpace"));
        QVERIFY(program.waitUntil([&] {
            return program.property(QStringLiteral("studySearch"), QStringLiteral("text")).toString().isEmpty();
        }));
        // An empty search shows the note again, which proves that the search only hid the row.
        QVERIFY(program.waitForItem(QStringLiteral("studyRow"), 5000));
        // The first two characters of the note's text, so part of a note is enough to find it.
        QVERIFY(program.typeInto(QStringLiteral("studySearch"), QString::fromUtf8("敬畏")));
        QVERIFY(program.waitForItem(QStringLiteral("studyRow"), 5000));
        QVERIFY(!program.screenshot(QStringLiteral("study_list.png")).isEmpty());
        QVERIFY(program.click(QStringLiteral("studyRow")));
        QVERIFY(program.waitForItem(QStringLiteral("rangeScreen")));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("studySheet")); }));
        closeCleanly(program);
    }

    // Ctrl+N opens the note of the range in view; a note deleted from under its card comes back with
    // the toast's "撤销".
    void ctrlNThenDeleteAndUndo()
    {
        // The note passes through the editor, the folded card, the deletion and the undo within
        // one session. The file is read only after that session has closed.
        Journey journey;
        const QString text = QString::fromUtf8("按键写的笔记");
        {
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            program.key(QStringLiteral("ctrl+n"));
            QVERIFY2(program.waitForItem(QStringLiteral("noteEditor"), 5000), program.log().constData());
            // The editor can be on the screen before it has the keyboard. Text typed before
            // activeFocus is true could go elsewhere.
            QVERIFY(program.waitUntil([&] {
                return program.property(QStringLiteral("noteEditor"), QStringLiteral("activeFocus")).toBool();
            }));
            QVERIFY(program.typeInto(QStringLiteral("noteEditor"), text));
            QVERIFY(!program.screenshot(QStringLiteral("note_ctrl_n.png")).isEmpty());
            // Escape leaves the editor and folds the note under its card, where the delete button
            // is clicked next.
            program.key(QStringLiteral("Escape"));
            QVERIFY(program.waitForItem(QStringLiteral("noteFolded")));
            QVERIFY(program.click(QStringLiteral("noteDelete")));
            QVERIFY(program.waitForItem(QStringLiteral("toastAction")));
            QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("noteFolded")); }));
            QCOMPARE(program.property(QStringLiteral("toast"), QStringLiteral("text")).toString(),
                     QString::fromUtf8("已删除笔记"));
            // The toast fades in, and an opacity of exactly 1 marks the end of that, so the
            // picture shows it in full.
            QVERIFY(program.waitUntil(
                [&] { return program.property(QStringLiteral("toast"), QStringLiteral("opacity")).toDouble() == 1; }));
            QVERIFY(!program.screenshot(QStringLiteral("note_deleted_toast.png")).isEmpty());
            QVERIFY(program.click(QStringLiteral("toastAction")));
            QVERIFY(program.waitForItem(QStringLiteral("noteFolded")));
            QCOMPARE(program.property(QStringLiteral("noteFolded"), QStringLiteral("text")).toString(), text);
            QVERIFY(!program.screenshot(QStringLiteral("note_undone.png")).isEmpty());
            closeCleanly(program);
        }
        // Exactly one note with the typed text: the undo has to reach the file as well as the
        // window, and must not leave a second copy.
        QCOMPARE(notesIn(journey.home.home() + QStringLiteral("/data")), QStringList{text});
    }

    // The program makes the file, the test fills it through StudyStore, and the program exports
    // it, starts without it and imports it again. Each direct look at the file comes while no
    // program session is running, and the contents before and after must be equal.
    void exportWipeImportRestoresEverything()
    {
        using namespace mirvale;
        Journey journey;
        const QString data = journey.home.home() + QStringLiteral("/data");
        {
            // The first start makes the study file where the program keeps it.
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            closeCleanly(program);
        }
        const QString study = studyFileIn(data);
        QVERIFY(!study.isEmpty());
        {
            // The block ends the seeding store before the file is read again and before the next
            // program start.
            StudyStore seed(study);
            // Each day gives another time, so a time that lands in the wrong entry or field shows
            // up: at(3) is 3 February 2026, 09:30 UTC.
            const auto at = [](int day) { return QDateTime(QDate(2026, 2, day), QTime(9, 30), Qt::UTC); };
            seed.add({1, 1, 7, QString::fromUtf8("开端"), at(1)});
            // No text here, unlike the bookmark before, so an empty field has to survive the
            // journey too.
            seed.add({2, 255, 257, {}, at(2)});
            // The line break has to come through the JSON unharmed. The two times differ here
            // (days 3 and 4) and agree in the next note, so mixing them up would be noticed.
            seed.saveNote({2, 1, 5, QString::fromUtf8("第一条笔记\n第二行"), at(3), at(4)});
            seed.saveNote({112, 1, 4, QString::fromUtf8("认主独一"), at(5), at(5)});
            seed.addHighlight({0,
                               1,
                               1,
                               7,
                               Highlight::Section::Translation,
                               QString::fromUtf8("奉至仁至慈的真主之名"),
                               {},
                               QString::fromUtf8("，"),
                               0,
                               1,
                               QString::fromUtf8("开篇"),
                               at(6),
                               at(6)});
            // The counterpart of the first highlight: another section, the other neighbouring text
            // left empty, numbers above 1, and two times that differ.
            seed.addHighlight({0,
                               2,
                               1,
                               5,
                               Highlight::Section::Explanation,
                               QString::fromUtf8("敬畏"),
                               QString::fromUtf8("指"),
                               {},
                               12,
                               3,
                               {},
                               at(7),
                               at(8)});
        }
        const StudyContents before = contentsOf(study);
        // Two of each kind make 6. Without this check, a failed seeding would compare nothing with
        // nothing and pass.
        QCOMPARE(before.bookmarks.size() + before.notes.size() + before.highlights.size(), 6);
        const QString exported = journey.home.home() + QStringLiteral("/Documents/mirvale-bookmarks.json");
        {
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            QVERIFY2(openFileDialog(program, QStringLiteral("bookmarksExport")), program.log().constData());
            QVERIFY(!program.screenshot(QStringLiteral("study_export_dialog.png")).isEmpty());
            // The usual file in the documents folder, as the dialog offers it.
            QVERIFY(program.click({}, std::nullopt, {{QStringLiteral("text"), QString::fromUtf8("保存")}}));
            // The size is checked, not mere existence, because a file can be there before its
            // content is written.
            QVERIFY2(ProgramSession::waitUntil([&] { return QFileInfo(exported).size() > 0; }),
                     program.log().constData());
            QVERIFY(program.waitForItem(QStringLiteral("toast")));
            closeCleanly(program);
        }
        // Wiped: the study file and all beside it gone.
        for (const QString &name : QFileInfo(study).dir().entryList({QStringLiteral("study.db*")}))
            QVERIFY(QFile::remove(QFileInfo(study).dir().filePath(name)));
        {
            ProgramSession program(journey.options());
            startOnChapterOne(program);
            QVERIFY(QFileInfo::exists(study)); // made again, empty
            QVERIFY2(openFileDialog(program, QStringLiteral("bookmarksImport")), program.log().constData());
            // The entry is picked by its place in the list, not by its name, so the exported file
            // has to be the first one the dialog shows.
            QVERIFY(program.waitForItem(QStringLiteral("fileDialogDelegate0")));
            QVERIFY(program.click(QStringLiteral("fileDialogDelegate0")));
            QVERIFY(!program.screenshot(QStringLiteral("study_import_dialog.png")).isEmpty());
            QVERIFY(program.click({}, std::nullopt, {{QStringLiteral("text"), QString::fromUtf8("打开")}}));
            // A bookmark row can come only from the import, since this start began with an empty
            // study file.
            QVERIFY2(program.waitForItem(QStringLiteral("bookmarkRow")), program.log().constData());
            QVERIFY(!program.screenshot(QStringLiteral("study_imported.png")).isEmpty());
            closeCleanly(program);
        }
        const StudyContents after = contentsOf(study);
        // The three kinds are compared one by one, so a failure tells which of them was lost or
        // changed.
        QCOMPARE(after.bookmarks, before.bookmarks);
        QCOMPARE(after.notes, before.notes);
        QCOMPARE(after.highlights, before.highlights);
    }
};

QTEST_MAIN(StudyJourneysTest)
#include "study_journeys_test.moc"
