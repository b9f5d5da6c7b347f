// The reader's notes in the window, on the generated content and a real study file: Ctrl+N for the
// range in view, deleting with "撤销", a write the file refuses, and the study list's filters.
#include "reading_frame.h"

#include "features/enterpretations/presentation/models/range_card.h"
#include "features/study/data/study_access.h"
#include "features/study/data/study_store.h"
#include "features/study/presentation/providers/notes_provider.h"

#include <QAccessible>
#include <QTimeZone>
#include <QtTest>

#include <algorithm>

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
    static QQuickItem *editor(ReadingFrame &frame) { return frame.find(QStringLiteral("noteEditor")); }
    static bool editing(ReadingFrame &frame)
    {
        QQuickItem *item = editor(frame);
        return item && item->hasActiveFocus();
    }
    // A note typed on the range page's one card, and the editor left.
    static bool writeNote(ReadingFrame &frame, const QString &text)
    {
        if (!frame.waitUntilActive() || !frame.open(QStringLiteral("/range"), 3))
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

    // The study list from the more menu, once it has read the file.
    static QQuickItem *openStudyList(ReadingFrame &frame)
    {
        if (!frame.chooseFromMoreMenu(11))
            return nullptr;
        if (!QTest::qWaitFor([&] { return frame.find(QStringLiteral("studyRow")) != nullptr; }, 5000))
            return nullptr;
        frame.settle();
        return frame.find(QStringLiteral("studySheet"));
    }
    // The rows' texts from the top of the list down.
    static QStringList rowsShown(ReadingFrame &frame, QQuickItem *sheet)
    {
        frame.settle();
        QList<QQuickItem *> texts = frame.findAll(QStringLiteral("studyRowText"), sheet);
        std::sort(texts.begin(), texts.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF(0, 0)).y() < b->mapToScene(QPointF(0, 0)).y();
        });
        QStringList shown;
        for (QQuickItem *text : texts)
            shown << text->property("text").toString();
        return shown;
    }
    // Picks a filter's entry as a reader does: the box opened with a click, arrows, Return.
    static bool choose(ReadingFrame &frame, QQuickItem *box, int index)
    {
        frame.click(box);
        auto *popup = box->property("popup").value<QObject *>();
        if (!popup || !QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 5000))
            return false;
        const int from = box->property("currentIndex").toInt();
        for (int i = from; i < index; ++i)
            QTest::keyClick(frame.view.get(), Qt::Key_Down);
        for (int i = index; i < from; ++i)
            QTest::keyClick(frame.view.get(), Qt::Key_Up);
        QTest::keyClick(frame.view.get(), Qt::Key_Return);
        return QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }, 5000)
            && box->property("currentIndex").toInt() == index;
    }

private slots:
    void ctrlNOpensTheNoteOfTheRangeInView_data() { ReadingFrame::placesOfTheRangeInView(); }
    // Ctrl+N opens the editor under the card in view, ready for typing; what is typed is that
    // range's note.
    void ctrlNOpensTheNoteOfTheRangeInView()
    {
        QFETCH(QString, route);
        QFETCH(int, argument);
        QFETCH(bool, pastIntroduction);
        ReadingFrame frame;
        QQuickItem *page = frame.openWith(route, argument, QStringLiteral("noteButton"));
        QVERIFY(page);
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
        const auto range = card->property("range").value<RangeCard>();
        QVERIFY(!editor(frame));
        // The cards read in whole (their sections arrive over a few frames): the card's height and the
        // list's stay put.
        const auto heights = [&] {
            return QPointF(card->height(), list ? list->property("contentHeight").toReal() : 0);
        };
        QPointF lastHeights(-1, -1);
        int same = 0;
        QVERIFY(QTest::qWaitFor(
            [&] {
                same = heights() == lastHeights ? same + 1 : 0;
                lastHeights = heights();
                frame.settle();
                QTest::qWait(50);
                return same >= 3;
            },
            10000));
        if (list && pastIntroduction) {
            // The cards above may have grown meanwhile: the card at the top again.
            auto *content = list->property("contentItem").value<QQuickItem *>();
            list->setProperty("contentY", card->mapToItem(content, QPointF(0, 0)).y());
            frame.settle();
        }
        if (!pastIntroduction) // this card runs on below the window, and its editor under it
            QVERIFY(card->mapToScene(QPointF(0, card->height())).y() > frame.view->height());

        QTest::keyClick(frame.view.get(), Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(editing(frame));
        // The editor is the one under that card, and no other opened.
        QCOMPARE(frame.findAll(QStringLiteral("noteEditor"), page).size(), 1);
        QVERIFY(card->isAncestorOf(editor(frame)));
        // In sight, however long the card: the list moved as little as needed to show it whole (looked
        // at once the column has placed it).
        frame.settle();
        frame.settle();
        const QRectF window(QPointF(0, 0), QSizeF(frame.view->size()));
        QTRY_VERIFY(window.contains(
            editor(frame)->mapRectToScene(QRectF(0, 0, editor(frame)->width(), editor(frame)->height()))));
        typeText(frame.view.get(), s("键入"));
        const QList<Note> kept = onDisk(frame);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().text, s("键入"));
        QCOMPARE(kept.first().chapterNumber, qint64(range.chapterNumber));
        QCOMPARE(kept.first().fromVerse, qint64(range.fromVerseNumber));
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
        QVERIFY(frame.waitUntilActive());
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

    void theStudyListIsFilteredByChapterAndColour_data()
    {
        QTest::addColumn<int>("chapterChoice"); // 0: every chapter, then the chapters held, in order
        QTest::addColumn<int>("colourChoice");  // 0: every colour, then the four colours
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("quranOrder");
        QTest::addColumn<QStringList>("rows");
        const QString a = s("关于经文的耐心 Sabr");
        const QString b = s("第一章的笔记");
        const QString c = s("耐心是光");
        const QString d = s("丁的引文");
        QTest::newRow("everything, newest first") << 0 << 0 << QString() << false << QStringList{d, a, c, b};
        QTest::newRow("everything, in the Quran's order") << 0 << 0 << QString() << true << QStringList{b, d, a, c};
        QTest::newRow("one chapter") << 2 << 0 << QString() << false << QStringList{a, c};
        QTest::newRow("one colour: its highlights only") << 0 << 1 << QString() << false << QStringList{c};
        QTest::newRow("chapter and colour") << 1 << 3 << QString() << true << QStringList{d};
        QTest::newRow("chapter and colour, nothing") << 1 << 1 << QString() << false << QStringList{};
        // Traditional characters and Latin case find their simplified and lower-case forms.
        QTest::newRow("search in the normalised form") << 0 << 0 << s("經文") << false << QStringList{a};
        QTest::newRow("search, Latin case") << 2 << 0 << QStringLiteral("sABR") << true << QStringList{a};
        QTest::newRow("search with a colour") << 0 << 1 << s("耐心") << false << QStringList{c};
    }
    void theStudyListIsFilteredByChapterAndColour()
    {
        QFETCH(int, chapterChoice);
        QFETCH(int, colourChoice);
        QFETCH(QString, search);
        QFETCH(bool, quranOrder);
        QFETCH(QStringList, rows);
        ReadingFrame frame;
        QVERIFY(frame.waitUntilActive());
        {
            StudyStore seed(storePath(frame));
            const auto at = [](int day) { return QDateTime(QDate(2026, 1, day), QTime(8, 0), Qt::UTC); };
            seed.saveNote({2, 1, 5, s("关于经文的耐心 Sabr"), at(3), at(3)});
            seed.saveNote({1, 1, 7, s("第一章的笔记"), at(1), at(1)});
            seed.addHighlight(
                {0, 2, 6, 10, Highlight::Section::Translation, s("耐心是光"), {}, {}, 0, 0, {}, at(2), at(2)});
            seed.addHighlight({0, 1, 1, 7, Highlight::Section::Meaning, s("丁的引文"), {}, {}, 0, 2, {}, at(4), at(4)});
        }
        QQuickItem *sheet = openStudyList(frame);
        QVERIFY(sheet);
        QQuickItem *chapters = frame.find(QStringLiteral("studyChapterFilter"), sheet);
        QQuickItem *colours = frame.find(QStringLiteral("studyColourFilter"), sheet);
        QVERIFY(chapters && colours);
        QCOMPARE(chapters->property("count").toInt(), 3); // every chapter, 1 and 2
        QCOMPARE(colours->property("count").toInt(), 1 + Highlight::kColours);
        QCOMPARE(chapters->property("displayText").toString(), s("全部章"));
        if (chapterChoice > 0)
            QVERIFY(choose(frame, chapters, chapterChoice));
        if (colourChoice > 0)
            QVERIFY(choose(frame, colours, colourChoice));
        if (quranOrder)
            frame.click(frame.find(QStringLiteral("studyQuranOrder"), sheet));
        if (!search.isEmpty()) {
            frame.click(frame.find(QStringLiteral("studySearch"), sheet));
            typeText(frame.view.get(), search);
        }
        QTRY_COMPARE(rowsShown(frame, sheet), rows);
        QCOMPARE(frame.find(QStringLiteral("studyEmpty"), sheet) != nullptr, rows.isEmpty());
        // The filters say what they hold.
        if (chapterChoice > 0)
            QVERIFY(chapters->property("displayText").toString().startsWith(QString::number(chapterChoice)));
    }

    void aHighlightsNoteIsShownInItsRow_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("cut"); // longer than the row: elided there
        QTest::newRow("a short note") << s("光的比喻") << false;
        QString longNote;
        for (int i = 0; i < 40; ++i)
            longNote += s("耐心是光，忍耐是信仰的一半。");
        QTest::newRow("a long note") << longNote << true;
        QTest::newRow("no note") << QString() << false;
    }
    // A highlight's row shows its quote and, under it, its note as far as the row has room; a screen
    // reader is given the whole note.
    void aHighlightsNoteIsShownInItsRow()
    {
        QFETCH(QString, note);
        QFETCH(bool, cut);
        ReadingFrame frame;
        QVERIFY(frame.waitUntilActive());
        {
            StudyStore seed(storePath(frame));
            const QDateTime at(QDate(2026, 1, 2), QTime(8, 0), Qt::UTC);
            seed.addHighlight(
                {0, 2, 6, 10, Highlight::Section::Translation, s("耐心是光"), {}, {}, 0, 1, note, at, at});
        }
        QQuickItem *sheet = openStudyList(frame);
        QVERIFY(sheet);
        QQuickItem *row = frame.find(QStringLiteral("studyRow"), sheet);
        QVERIFY(row);
        QCOMPARE(frame.find(QStringLiteral("studyRowText"), row)->property("text").toString(), s("耐心是光"));
        QQuickItem *shown = frame.find(QStringLiteral("studyRowNote"), row);
        QCOMPARE(shown != nullptr, !note.isEmpty());
        if (shown) {
            QCOMPARE(shown->property("text").toString(), note);
            QCOMPARE(shown->property("truncated").toBool(), cut);
            // Within the row, below the quote.
            const QRectF inRow = shown->mapRectToItem(row, QRectF(0, 0, shown->width(), shown->height()));
            QVERIFY2(QRectF(0, 0, row->width(), row->height()).contains(inRow),
                     qPrintable(QStringLiteral("%1,%2 %3x%4")
                                    .arg(inRow.x())
                                    .arg(inRow.y())
                                    .arg(inRow.width())
                                    .arg(inRow.height())));
            QVERIFY(
                inRow.top()
                >= frame.find(QStringLiteral("studyRowText"), row)->mapRectToItem(row, QRectF(0, 0, 1, 1)).bottom());
        }
        QAccessibleInterface *said = QAccessible::queryAccessibleInterface(row);
        QVERIFY(said);
        QVERIFY2(said->text(QAccessible::Name).contains(s("耐心是光")), qPrintable(said->text(QAccessible::Name)));
        QVERIFY2(said->text(QAccessible::Name).endsWith(note), qPrintable(said->text(QAccessible::Name)));
    }
};

QTEST_MAIN(StudyNotesUiTest)
#include "study_notes_ui_test.moc"
