// The reader's notes in the window, on the generated content and a real study file: Ctrl+N for the
// range in view, deleting with "撤销", and a write the file refuses.
#include "reading_frame.h"

#include "features/study/data/study_access.h"
#include "features/study/data/study_store.h"
#include "features/study/presentation/providers/notes_provider.h"

#include <QtTest>

using namespace mirvale;

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

// Key presses carrying the text, as a keyboard (or an input method's commit) gives them.
void typeText(QWindow *window, const QString &typed)
{
    for (const QChar c : typed) {
        const Qt::Key key = c == u'\n' ? Qt::Key_Return
            : c.unicode() < 128        ? QTest::asciiToKey(char(c.unicode()))
                                       : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, window, key, QString(c), Qt::NoModifier);
    }
}

} // namespace

class StudyNotesUiTest : public QObject
{
    Q_OBJECT

    static QString storePath(ReadingFrame &frame) { return frame.container->read(studyStoreProvider).path(); }
    // The notes in the file once the shelf's writes are done, read through a connection of its own.
    static QList<Note> onDisk(ReadingFrame &frame)
    {
        frame.container->read(noteShelfProvider).flush();
        return StudyStore(storePath(frame)).notes();
    }
    static QStringList textsOnDisk(ReadingFrame &frame)
    {
        QStringList texts;
        for (const Note &note : onDisk(frame))
            texts << note.text;
        return texts;
    }
    // What the file holds now, with no pending write pushed ahead.
    static QStringList textsWrittenSoFar(ReadingFrame &frame)
    {
        frame.container->read(studyAccessProvider).drain();
        QStringList texts;
        for (const Note &note : StudyStore(storePath(frame)).notes())
            texts << note.text;
        return texts;
    }
    static QString toast(ReadingFrame &frame)
    {
        QQuickItem *item = frame.find(QStringLiteral("toast"));
        return item && item->isVisible() ? item->property("text").toString() : QString();
    }
    static bool ready(ReadingFrame &frame)
    {
        if (!QTest::qWaitForWindowExposed(frame.view.get()))
            return false;
        // Shortcuts act in the active window only.
        frame.view->requestActivate();
        return QTest::qWaitForWindowActive(frame.view.get()) && frame.waitUntilSettled();
    }
    static QQuickItem *editor(ReadingFrame &frame) { return frame.find(QStringLiteral("noteEditor")); }
    static bool editing(ReadingFrame &frame)
    {
        QQuickItem *item = editor(frame);
        return item && item->hasActiveFocus();
    }
    // A note typed on the range page's one card, and the editor left.
    static bool writeNote(ReadingFrame &frame, const QString &text)
    {
        if (!ready(frame) || !frame.open(QStringLiteral("/range"), 3))
            return false;
        if (!QTest::qWaitFor([&] { return frame.find(QStringLiteral("noteButton"), frame.page()); }))
            return false;
        frame.click(frame.find(QStringLiteral("noteButton"), frame.page()));
        if (!QTest::qWaitFor([&] { return editing(frame); }))
            return false;
        typeText(frame.view.get(), text);
        QTest::keyClick(frame.view.get(), Qt::Key_Escape);
        return QTest::qWaitFor([&] { return frame.find(QStringLiteral("noteFolded")) && !editing(frame); })
            && textsOnDisk(frame) == QStringList{text};
    }

private slots:
    void ctrlNOpensTheNoteOfTheRangeInView_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("argument");
        QTest::addColumn<bool>("pastIntroduction");
        QTest::newRow("range page") << "/range" << 3 << true;
        QTest::newRow("chapter") << "/chapter" << 2 << true;
        // The introduction a third of the way down: the first card below it is the one in view.
        QTest::newRow("chapter at its start") << "/chapter" << 2 << false;
    }
    // Ctrl+N opens the editor under the card in view, ready for typing; what is typed is that
    // range's note.
    void ctrlNOpensTheNoteOfTheRangeInView()
    {
        QFETCH(QString, route);
        QFETCH(int, argument);
        QFETCH(bool, pastIntroduction);
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *page = frame.open(route, argument);
        QVERIFY(page);
        QTRY_VERIFY(frame.find(QStringLiteral("noteButton"), page));
        QQuickItem *list = frame.find(QStringLiteral("chapterList"), page);
        QQuickItem *card = frame.find(QStringLiteral("rangeDetails"), page);
        if (list && pastIntroduction) {
            // The second card at the top of the view.
            auto *content = list->property("contentItem").value<QQuickItem *>();
            QTRY_VERIFY(frame.findAll(QStringLiteral("rangeDetails"), page).size() > 1);
            card = frame.findAll(QStringLiteral("rangeDetails"), page).at(1);
            list->setProperty("contentY", card->mapToItem(content, QPointF(0, 0)).y());
            frame.settle();
        }
        QVERIFY(card);
        const QVariantMap range = card->property("range").toMap();
        QVERIFY(!editor(frame));

        QTest::keyClick(frame.view.get(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(editing(frame));
        // The editor is the one under that card, and no other opened.
        QCOMPARE(frame.findAll(QStringLiteral("noteEditor"), page).size(), 1);
        QVERIFY(card->isAncestorOf(editor(frame)));
        typeText(frame.view.get(), s("键入"));
        const QList<Note> kept = onDisk(frame);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().text, s("键入"));
        QCOMPARE(kept.first().chapterNumber, range.value("chapterNumber").toLongLong());
        QCOMPARE(kept.first().fromVerse, range.value("fromVerseNumber").toLongLong());
    }

    void aDeletedNoteComesBackWithUndo_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("inEditor");
        QTest::newRow("folded note") << "noteDelete" << false;
        QTest::newRow("open editor") << "noteEditorDelete" << true;
    }
    // Deleting asks nothing: the note is gone from the card and the file at once, and the toast's
    // "撤销" puts it back as it was, text and times.
    void aDeletedNoteComesBackWithUndo()
    {
        QFETCH(QString, control);
        QFETCH(bool, inEditor);
        ReadingFrame frame;
        const QString text = s("第一行\n第二行");
        QVERIFY(writeNote(frame, text));
        const QList<Note> before = onDisk(frame);
        if (inEditor) {
            frame.click(frame.find(QStringLiteral("noteFolded")));
            QTRY_VERIFY(editing(frame));
        }
        frame.click(frame.find(control));
        QTRY_COMPARE(toast(frame), s("已删除笔记"));
        QVERIFY(!frame.find(QStringLiteral("noteFolded")));
        QVERIFY(!frame.find(QStringLiteral("noteEditor")));
        QVERIFY(onDisk(frame).isEmpty());

        QQuickItem *undo = frame.find(QStringLiteral("toastAction"));
        QVERIFY(undo);
        QCOMPARE(undo->property("text").toString(), s("撤销"));
        frame.click(undo);
        QTRY_VERIFY(frame.find(QStringLiteral("noteFolded")));
        QCOMPARE(frame.find(QStringLiteral("noteFolded"))->property("text").toString(), text);
        QCOMPARE(onDisk(frame), before);
        QTRY_COMPARE(toast(frame), QString());
    }

    void aRefusedWriteIsToldAndTheTextKept_data()
    {
        QTest::addColumn<bool>("byLeaving");
        QTest::newRow("written with the next key") << false;
        QTest::newRow("written on leaving the editor") << true;
    }
    // The file refuses the write (its journal cannot be made beside it): the reader is told, the
    // text stays in the editor, and once the file takes writes again the next key or leaving the
    // editor writes all of it.
    void aRefusedWriteIsToldAndTheTextKept()
    {
        QFETCH(bool, byLeaving);
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QVERIFY(frame.open(QStringLiteral("/range"), 3));
        QTRY_VERIFY(frame.find(QStringLiteral("noteButton"), frame.page()));
        frame.click(frame.find(QStringLiteral("noteButton"), frame.page()));
        QTRY_VERIFY(editing(frame));
        typeText(frame.view.get(), s("甲"));
        QCOMPARE(textsOnDisk(frame), QStringList{s("甲")});

        const QString blocker = storePath(frame) + QStringLiteral("-journal");
        QVERIFY(QDir().mkpath(blocker));
        typeText(frame.view.get(), s("乙"));
        QTRY_VERIFY(toast(frame).startsWith(s("笔记未能保存")));
        QCOMPARE(editor(frame)->property("text").toString(), s("甲乙"));
        QVERIFY(editing(frame));

        QVERIFY(QDir(blocker).removeRecursively());
        QTest::qWait(2 * NoteShelf::kSaveDelayMs);
        QCOMPARE(textsWrittenSoFar(frame), QStringList{s("甲")});
        if (byLeaving)
            QTest::keyClick(frame.view.get(), Qt::Key_Escape);
        else
            typeText(frame.view.get(), s("丙"));
        const QString whole = byLeaving ? s("甲乙") : s("甲乙丙");
        QTRY_COMPARE(textsOnDisk(frame), QStringList{whole});
        QTRY_COMPARE(toast(frame), s("笔记已保存"));
    }
};

QTEST_MAIN(StudyNotesUiTest)
#include "study_notes_ui_test.moc"
