#include "reading_frame.h"

#include "features/enterpretations/presentation/providers/audio_player_provider.h"

#include <QClipboard>
#include <QTextDocument>
#include <QtTest>

using namespace mirvale;

// The text of the reading cards selected with a real mouse in a real window, copied with Ctrl+C.
class TextSelectionTest : public QObject
{
    Q_OBJECT

    static bool ready(ReadingFrame &frame)
    {
        if (!QTest::qWaitForWindowExposed(frame.view.get()))
            return false;
        // Shortcuts act in the active window only.
        frame.view->requestActivate();
        return QTest::qWaitForWindowActive(frame.view.get()) && frame.waitUntilSettled();
    }

    // The chapter page with its first card's verses in; `name` (with its text) in the middle of the view.
    static QQuickItem *shown(ReadingFrame &frame, const QString &name)
    {
        QQuickItem *page = frame.open(QStringLiteral("/chapter"), 2);
        if (!page
            || !QTest::qWaitFor([&] { return frame.find(QStringLiteral("rangeDetails"), page) != nullptr; }, 5000))
            return nullptr;
        QQuickItem *verses = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    verses = frame.find(QStringLiteral("versesParagraph"), page);
                    return verses && !verses->property("text").toString().isEmpty();
                },
                5000))
            return nullptr;
        QQuickItem *text = frame.find(name, page);
        if (!text)
            return nullptr;
        frame.reveal(text);
        frame.reveal(text);
        return text;
    }

    // The selectable edit under a Text, made once the pointer comes over it.
    static QQuickItem *editOf(ReadingFrame &frame, QQuickItem *text)
    {
        QQuickItem *edit = nullptr;
        // A card still growing may move the text from under the pointer: moved again until over it.
        for (int attempt = 0; attempt < 5 && !edit; ++attempt) {
            frame.settle();
            QTest::mouseMove(frame.view.get(),
                             text->mapToScene(QPointF(text->width() / 2 + attempt, text->height() / 2)).toPoint());
            if (!QTest::qWaitFor(
                    [&] { return (edit = quick_items::first(text, QStringLiteral("selectableText"))) != nullptr; },
                    1000))
                continue;
        }
        if (edit)
            frame.settle();
        return edit;
    }

    // Where the caret of `position` stands, in the window, halfway down its line.
    static QPoint caretPoint(QQuickItem *edit, int position)
    {
        QRectF rect;
        QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, position));
        return edit->mapToScene(QPointF(rect.x(), rect.center().y())).toPoint();
    }

    // The commentary's edit, with its first four characters selected by a drag; null if it never showed.
    static QQuickItem *selectCommentaryStart(ReadingFrame &frame)
    {
        QQuickItem *text = shown(frame, QStringLiteral("sectionContent"));
        QQuickItem *edit = text ? editOf(frame, text) : nullptr;
        if (edit)
            drag(frame.view.get(), caretPoint(edit, 0), caretPoint(edit, 4));
        return edit;
    }

    static void drag(QWindow *window, QPoint from, QPoint to)
    {
        QTest::mouseMove(window, from);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        const int steps = 8;
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(window, from + (to - from) * i / steps, 10);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to, 10);
    }

    // The Text's content as plain text, independent of the edit: its HTML through a document of our own.
    static QString plainOf(QQuickItem *text)
    {
        const QString content = text->property("text").toString();
        if (text->property("textFormat").toInt() != Qt::RichText)
            return content;
        QTextDocument document;
        document.setHtml(content);
        return document.toPlainText();
    }

    // Where each space-separated word of the text starts and ends.
    static QList<std::pair<int, int>> wordSpans(const QString &plain)
    {
        QList<std::pair<int, int>> spans;
        for (int i = 0; i < plain.size();) {
            while (i < plain.size() && plain.at(i).isSpace())
                ++i;
            const int start = i;
            while (i < plain.size() && !plain.at(i).isSpace())
                ++i;
            if (i > start)
                spans.append({start, i});
        }
        return spans;
    }

    static void copyKeys(ReadingFrame &frame)
    {
        QTest::keyClick(frame.view.get(), Qt::Key_C, Qt::ControlModifier);
        frame.settle();
    }

    static bool selectionActive(ReadingFrame &frame)
    {
        QObject *selection =
            frame.view->engine()->singletonInstance<QObject *>(qmlTypeId("Mirvale", 1, 0, "TextSelection"));
        return selection && selection->property("active").toBool();
    }

    static void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("subject") << "subjectText";
        QTest::newRow("verses") << "versesParagraph";
        QTest::newRow("commentary") << "sectionContent";
        QTest::newRow("introduction") << "introductionContent";
    }

private slots:
    void initTestCase() { prepareAppearance(); }

    void editLaysTheTextOutAsTheTextDoes_data() { texts_data(); }

    // The selection is drawn by the edit under the Text's glyphs: it must break and space the lines
    // exactly as the Text does.
    void editLaysTheTextOutAsTheTextDoes()
    {
        QFETCH(QString, name);
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *text = shown(frame, name);
        QVERIFY(text);
        QQuickItem *edit = editOf(frame, text);
        QVERIFY(edit);
        QCOMPARE(edit->width(), text->width());
        // (A rich Text counts no lines of its own.)
        if (text->property("textFormat").toInt() != Qt::RichText)
            QCOMPARE(edit->property("lineCount").toInt(), text->property("lineCount").toInt());
        const int length = edit->property("length").toInt();
        QRectF last;
        QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, last), Q_ARG(int, length));
        const bool rich = text->property("textFormat").toInt() == Qt::RichText;
        if (text->property("lineHeightMode").toInt() != 1 /* FixedHeight */) {
            QVERIFY2(qAbs(edit->property("contentHeight").toReal() - text->property("contentHeight").toReal()) < 1.0,
                     qPrintable(QStringLiteral("text %1, edit %2")
                                    .arg(text->property("contentHeight").toReal())
                                    .arg(edit->property("contentHeight").toReal())));
            return;
        }
        const qreal lineHeight = text->property("lineHeight").toReal();
        if (rich) {
            // The same document layout as the Text's, whose last line is only as tall as the font.
            const qreal extra = edit->property("contentHeight").toReal() - text->property("contentHeight").toReal();
            QVERIFY2(extra >= 0 && extra < lineHeight, qPrintable(QString::number(extra)));
            return;
        }
        // A plain Text: as many lines, the last one starting where the Text's does.
        const int lines = text->property("lineCount").toInt();
        QCOMPARE(edit->property("lineCount").toInt(), lines);
        const qreal lastLineTop = text->property("topPadding").toReal() + (lines - 1) * lineHeight;
        const qreal caretTop = edit->y() + last.y();
        QVERIFY2(qAbs(caretTop - lastLineTop) < 1.0,
                 qPrintable(QStringLiteral("caret at %1, line at %2").arg(caretTop).arg(lastLineTop)));
    }

    void dragCopiesTheSelectedCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length");
        QTest::newRow("commentary, a few characters") << "sectionContent" << 2 << 5;
        QTest::newRow("commentary, onto the next line") << "sectionContent" << 1 << -2;
        QTest::newRow("introduction") << "introductionContent" << 3 << 12;
    }

    // Dragged across part of a text, Ctrl+C puts exactly the characters under the drag on the
    // clipboard. A negative length runs to that many characters into the second line.
    void dragCopiesTheSelectedCharacters()
    {
        QFETCH(QString, name);
        QFETCH(int, from);
        QFETCH(int, length);
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *text = shown(frame, name);
        QVERIFY(text);
        QQuickItem *edit = editOf(frame, text);
        QVERIFY(edit);
        const QString plain = plainOf(text);
        int to = from + length;
        if (length < 0) {
            QVERIFY(edit->property("lineCount").toInt() >= 2);
            const QPoint start = caretPoint(edit, from);
            to = from + 1;
            while (caretPoint(edit, to).y() == start.y())
                ++to;
            to += -length;
        }
        QVERIFY(to <= plain.size());
        const QString expected = plain.mid(from, to - from);
        QVERIFY(!expected.trimmed().isEmpty());
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        drag(frame.view.get(), caretPoint(edit, from), caretPoint(edit, to));
        QTRY_COMPARE(edit->property("selectionStart").toInt(), from);
        QCOMPARE(edit->property("selectionEnd").toInt(), to);
        // The selection took no focus: the page's keys still go where they went.
        QVERIFY(!edit->hasActiveFocus());
        copyKeys(frame);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void doubleClickTakesAWord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("word");
        QTest::newRow("first verse word") << "versesParagraph" << 0;
        QTest::newRow("third verse word") << "versesParagraph" << 2;
    }

    // A double-click on a word of the verses selects that word, spaces and numbers aside.
    void doubleClickTakesAWord()
    {
        QFETCH(QString, name);
        QFETCH(int, word);
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *text = shown(frame, name);
        QVERIFY(text);
        QQuickItem *edit = editOf(frame, text);
        QVERIFY(edit);
        const QString plain = plainOf(text);
        const QList<std::pair<int, int>> spans = wordSpans(plain);
        QVERIFY(spans.size() > word);
        const int start = spans.at(word).first;
        const QString expected = plain.mid(start, spans.at(word).second - start);
        const QPoint middle = (caretPoint(edit, start) + caretPoint(edit, start + expected.size())) / 2;
        QTest::mouseMove(frame.view.get(), middle);
        QTest::mouseDClick(frame.view.get(), Qt::LeftButton, {}, middle);
        QTRY_COMPARE(edit->property("selectedText").toString(), expected);
        copyKeys(frame);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), expected);
    }

    void keysStillActAfterASelection_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("Space plays") << "Space";
        QTest::newRow("Page Down scrolls") << "PgDown";
        QTest::newRow("Ctrl+D bookmarks") << "Ctrl+D";
    }

    // With text selected the page's own keys still act.
    void keysStillActAfterASelection()
    {
        QFETCH(QString, key);
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *edit = selectCommentaryStart(frame);
        QVERIFY(edit);
        QTRY_VERIFY(selectionActive(frame));
        QQuickItem *list = frame.find(QStringLiteral("chapterList"), frame.page());
        QVERIFY(list);
        const qreal contentY = list->property("contentY").toReal();
        const auto bookmarkLabels = [&] {
            QStringList labels;
            for (QQuickItem *button : frame.findAll(QStringLiteral("bookmarkButton"), frame.page()))
                labels << button->property("label").toString();
            return labels;
        };
        const QStringList labels = bookmarkLabels();
        const QKeyCombination combination = QKeySequence(key)[0];
        QTest::keyClick(frame.view.get(), combination.key(), combination.keyboardModifiers());
        if (key == QLatin1String("Space"))
            QTRY_VERIFY(frame.container->read(audioPlayerProvider).isPlaying());
        else if (key == QLatin1String("PgDown"))
            QTRY_VERIFY(list->property("contentY").toReal() > contentY + 100);
        else
            QTRY_VERIFY(bookmarkLabels() != labels);
    }

    void pressElsewhereClearsTheSelection_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("on the card, off the text") << "card";
        QTest::newRow("in another text") << "introduction";
    }

    void pressElsewhereClearsTheSelection()
    {
        QFETCH(QString, where);
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *edit = selectCommentaryStart(frame);
        QVERIFY(edit);
        QTRY_COMPARE(edit->property("selectedText").toString().size(), 4);
        if (where == QLatin1String("card")) {
            // Just right of the section, on the card.
            QQuickItem *section = frame.find(QStringLiteral("informationSection"), frame.page());
            const QPoint beside = section->mapToScene(QPointF(section->width() + 6, section->height() / 2)).toPoint();
            QTest::mouseClick(frame.view.get(), Qt::LeftButton, {}, beside);
        } else {
            QQuickItem *other = frame.find(QStringLiteral("introductionContent"), frame.page());
            QVERIFY(other);
            frame.reveal(other);
            QQuickItem *otherEdit = editOf(frame, other);
            QVERIFY(otherEdit);
            drag(frame.view.get(), caretPoint(otherEdit, 0), caretPoint(otherEdit, 3));
            QTRY_COMPARE(otherEdit->property("selectedText").toString().size(), 3);
        }
        QTRY_COMPARE(edit->property("selectedText").toString(), QString());
        QCOMPARE(selectionActive(frame), where != QLatin1String("card"));
    }

    // The subject is a button's label: selectable by a drag, a click still opens the range.
    void clickOnTheSubjectStillOpensTheRange()
    {
        ReadingFrame frame;
        QVERIFY(ready(frame));
        QQuickItem *text = shown(frame, QStringLiteral("subjectText"));
        QVERIFY(text);
        QVERIFY(editOf(frame, text));
        QTest::mouseClick(frame.view.get(), Qt::LeftButton, {},
                          text->mapToScene(QPointF(text->width() / 2, text->height() / 2)).toPoint());
        QTRY_VERIFY(frame.find(QStringLiteral("rangeArrows"), frame.page()));
    }

    // A selection in the light theme, saved for a person to look at.
    void selectionScreenshot()
    {
        ReadingFrame frame(QSize(1280, 800));
        QVERIFY(ready(frame));
        QQuickItem *text = shown(frame, QStringLiteral("sectionContent"));
        QVERIFY(text);
        QQuickItem *edit = editOf(frame, text);
        QVERIFY(edit);
        const QColor section =
            frame.find(QStringLiteral("informationSection"), frame.page())->property("color").value<QColor>();
        // Between the carets of the first few characters, halfway down the line: the section's colour
        // shows around the glyphs before, the selection's after.
        const QPoint a = caretPoint(edit, 3);
        const QPoint b = caretPoint(edit, 6);
        const auto sectionPixels = [&](const QImage &shot) {
            int count = 0;
            for (int x = std::min(a.x(), b.x()) + 1; x < std::max(a.x(), b.x()) - 1; ++x)
                for (int y = a.y() - 4; y <= a.y() + 4; ++y)
                    count += shot.pixelColor(QPoint(x, y) * shot.devicePixelRatio()) == section ? 1 : 0;
            return count;
        };
        QVERIFY(sectionPixels(frame.view->grabWindow()) > 0);
        drag(frame.view.get(), caretPoint(edit, 3), caretPoint(edit, 40));
        QTRY_VERIFY(selectionActive(frame));
        frame.settle();
        const QImage shot = frame.view->grabWindow();
        QVERIFY(!TestEnvironment::saveImage(shot, QStringLiteral("text_selection_light.png")).isEmpty());
        QCOMPARE(sectionPixels(shot), 0);
    }
};

QTEST_MAIN(TextSelectionTest)
#include "text_selection_test.moc"
