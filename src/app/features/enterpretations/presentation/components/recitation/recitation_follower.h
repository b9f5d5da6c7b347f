#pragma once

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

namespace mirvale {

class AudioPlayerProvider;

// Keeps a list of range cards with the recitation: when the recitation moves to another range, the
// view is asked to bring that range's row into view (positionRequested), and then, and whenever the
// recited verse may have left the view, to show the verse (verseRequested), unless the reader
// scrolled the list in the last few seconds. Also plays or pauses the range in view, for the play key.
class RecitationFollower : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The list's rows, with a "rangeId" role.
    Q_PROPERTY(QAbstractItemModel *model READ model WRITE setModel NOTIFY modelChanged FINAL)
    // A range shown on its own page, in place of a list.
    Q_PROPERTY(int rangeId READ rangeId WRITE setRangeId NOTIFY rangeIdChanged FINAL)
public:
    static constexpr int kQuietMs = 4000; // how long a scroll by the reader holds the page
    // After a change of range the cards around it are still being built and change height: the
    // verse is put back in place this often, this many times.
    static constexpr int kSettleStepMs = 100;
    static constexpr int kSettleSteps = 15;

    explicit RecitationFollower(QObject *parent = nullptr);

    [[nodiscard]] QAbstractItemModel *model() const { return m_model; }
    void setModel(QAbstractItemModel *model);
    [[nodiscard]] int rangeId() const { return m_rangeId; }
    void setRangeId(int rangeId);

    // The reader dragged, flicked or turned the wheel: the page is theirs for a while.
    Q_INVOKABLE void readerScrolled() { m_sinceReaderScrolled.start(); }
    // Space and the media keys: pause the recitation, or play the range in view (the page's own
    // range, or the one of the row in view). Nothing while a text field has the focus.
    Q_INVOKABLE void togglePlay(int rowInView = -1);
    // The visible mark of the recited verse among a card's items ("recitedVerse"); null when none.
    [[nodiscard]] Q_INVOKABLE QQuickItem *recitedVerseIn(QQuickItem *card) const;
    // Where the view goes for a verse at verseTop..verseBottom in its content: see ListGeometry.
    [[nodiscard]] Q_INVOKABLE qreal verseViewY(qreal verseTop, qreal verseBottom, qreal contentY, qreal height,
                                               qreal originY, qreal contentHeight, bool placeAnyway) const;
    // The row of rangeId in the model, or -1.
    [[nodiscard]] int rowOf(qint64 rangeId) const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void modelChanged();
    void rangeIdChanged();
    // The view brings this row into view, in its middle.
    void positionRequested(int row);
    // The view shows the recited verse of this row's card a third of the way down (always when
    // placeAnyway, else only when it is out of view).
    void verseRequested(int row, bool placeAnyway);

private:
    void onRecitationChanged();
    void requestVerse(bool placeAnyway);
    void settleStep();
    [[nodiscard]] bool readerScrolledLately() const
    {
        return m_sinceReaderScrolled.isValid() && m_sinceReaderScrolled.elapsed() < kQuietMs;
    }
    [[nodiscard]] AudioPlayerProvider *recitation() const;
    [[nodiscard]] static bool textFieldHasFocus();

    QPointer<QAbstractItemModel> m_model;
    int m_rangeId = 0;
    qint64 m_followedRange = 0;
    qint64 m_followedVerse = 0;
    QElapsedTimer m_sinceReaderScrolled;
    QTimer m_settle;
    int m_settleStepsLeft = 0;
};

} // namespace mirvale
