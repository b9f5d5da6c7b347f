#include "reading_frame.h"

#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "features/enterpretations/presentation/providers/recitation_options_provider.h"

#include <QtTest>

using namespace mirvale;

// A chapter page with the recitation going on by itself: the card being recited comes into view
// unless the reader has just scrolled, and the space bar plays or pauses the range in view.
class RecitationFollowTest : public QObject
{
    Q_OBJECT

    static qint64 rangeIdAt(QQuickItem *list, int row)
    {
        auto *model = qvariant_cast<QAbstractItemModel *>(list->property("model"));
        // The role number must match the model's id role. Zero stands for no id, which is why
        // callers wait for a nonzero value before using a row.
        return model ? model->data(model->index(row, 0), Qt::UserRole + 1).toLongLong() : 0;
    }
    // The row at the top of the view.
    static int topRow(QQuickItem *list)
    {
        int row = -1;
        // indexAt takes content coordinates, so the scroll position is added: at contentY 300 the
        // probe is at 305, just inside the top edge. The result is -1 where no card lies, as over
        // the introduction.
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, list->width() / 2),
                                  Q_ARG(qreal, list->property("contentY").toReal() + 5));
        return row;
    }

    // Where the recited verse of the card at row lies in the view, as a share of its height from
    // the top; -1 when it is not in the view.
    static qreal versePlace(QQuickItem *list, int row)
    {
        QQuickItem *card = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card), Q_ARG(int, row));
        QQuickItem *verse = card ? card->findChild<QQuickItem *>(QStringLiteral("recitedVerse")) : nullptr;
        if (!verse || !verse->isVisible() || verse->height() <= 0)
            return -1;
        const QRectF box = verse->mapRectToItem(list, QRectF(0, 0, verse->width(), verse->height()));
        if (box.top() < 0 || box.bottom() > list->height())
            return -1;
        return box.top() / list->height();
    }

private slots:
    void followsTheRecitedRange_data()
    {
        QTest::addColumn<bool>("readerScrolls");
        QTest::newRow("follows") << false;
        QTest::newRow("the reader scrolled: stays") << true;
    }
    void followsTheRecitedRange()
    {
        QFETCH(bool, readerScrolls);
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.open(QStringLiteral("/chapter"), 2);
        QTRY_VERIFY(frame.find("rangeDetails", page));
        QQuickItem *list = frame.find("chapterList", page);
        QVERIFY(list);
        QTRY_VERIFY(rangeIdAt(list, 1) != 0);
        frame.settle();
        const int before = topRow(list);
        QCOMPARE(before, -1); // the chapter's introduction is at the top, above the cards

        frame.container->read(recitationOptionsProvider).setContinuous(true);
        AudioPlayerProvider &recitation = frame.container->read(audioPlayerProvider);
        await(recitation.play(rangeIdAt(list, 0)));
        if (readerScrolls)
            QMetaObject::invokeMethod(list, "flick", Q_ARG(qreal, 0), Q_ARG(qreal, -300));
        const qint64 second = rangeIdAt(list, 1);
        for (int i = 0; i < 50 && recitation.currentRangeId() != second; ++i) {
            frame.audio->finish();
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(recitation.currentRangeId(), second);
        frame.settle();
        if (readerScrolls) {
            QVERIFY(topRow(list) != 1);
            return;
        }
        // The verse being recited lies in the view, about a third of the way down.
        QTRY_VERIFY(versePlace(list, 1) >= 0);
        frame.settle();
        const qreal place = versePlace(list, 1);
        QVERIFY2(place > 0.25 && place < 0.42, qPrintable(QString::number(place)));
    }

    void spaceTogglesTheRangeInView_data()
    {
        QTest::addColumn<bool>("typing");
        QTest::newRow("plays and pauses") << false;
        QTest::newRow("a text field has the focus: typed") << true;
    }
    void spaceTogglesTheRangeInView()
    {
        QFETCH(bool, typing);
        ReadingFrame frame;
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *page = frame.open(QStringLiteral("/chapter"), 2);
        QTRY_VERIFY(frame.find("rangeDetails", page));
        QQuickItem *list = frame.find("chapterList", page);
        // The chapter's introduction fills the top of the view: the first card below it is in view.
        QTRY_VERIFY(rangeIdAt(list, 0) != 0);
        frame.settle();
        // Key presses go to the focused item of an active window, so activation is requested
        // before any are sent.
        frame.view->requestActivate();
        AudioPlayerProvider &recitation = frame.container->read(audioPlayerProvider);
        QQuickItem *field = frame.find("goToVerseField", page);
        if (typing) {
            // Brings the top of the list back into view before the field takes the focus.
            QMetaObject::invokeMethod(list, "positionViewAtBeginning");
            frame.settle();
            QVERIFY(field);
            field->forceActiveFocus();
            QTRY_VERIFY(field->hasActiveFocus());
        }
        QTest::keyClick(frame.view.get(), Qt::Key_Space);
        QCoreApplication::processEvents();
        if (typing) {
            // Gives a wrongly started recitation time to show; a current range of 0 means none was
            // started.
            QTest::qWait(100);
            QCOMPARE(recitation.currentRangeId(), 0);
            return;
        }
        QTRY_COMPARE(recitation.currentRangeId(), rangeIdAt(list, 0));
        QTRY_VERIFY(recitation.isPlaying());
        QTest::keyClick(frame.view.get(), Qt::Key_Space);
        QTRY_VERIFY(!recitation.isPlaying());
        // The last call shows that the second press reached the audio as a pause, not as a stop.
        QCOMPARE(frame.audio->calls.last(), QStringLiteral("pause"));
    }
};

QTEST_MAIN(RecitationFollowTest)
#include "recitation_follow_test.moc"
