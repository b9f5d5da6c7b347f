#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

class QAbstractItemModel;

namespace mirvale {

class AudioPlayerProvider;

// Keeps a list of range cards with the recitation: when the recitation moves to another range, or its
// verse leaves the view, the recited verse (its card's "recitedVerse" item) is scrolled to a third of
// the view, unless the reader scrolled the list in the last few seconds. Also says which range is in
// view, for the play/pause key.
class RecitationFollower : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // A ListView whose model has a "rangeId" role.
    Q_PROPERTY(QQuickItem *list READ list WRITE setList NOTIFY listChanged FINAL)
    // A range shown on its own page, in place of a list.
    Q_PROPERTY(int rangeId READ rangeId WRITE setRangeId NOTIFY rangeIdChanged FINAL)
public:
    static constexpr int kQuietMs = 4000; // how long a scroll by the reader holds the page
    // After a change of range the cards around it are still being built and change height: the
    // verse is put back in place this often, this many times.
    static constexpr int kSettleStepMs = 100;
    static constexpr int kSettleSteps = 15;

    explicit RecitationFollower(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *list() const { return m_list; }
    void setList(QQuickItem *list);
    [[nodiscard]] int rangeId() const { return m_rangeId; }
    void setRangeId(int rangeId);

    // The range whose card is at the top of the view (the page's own range, if it has one); 0 when none.
    [[nodiscard]] Q_INVOKABLE qint64 rangeInView() const;
    // Space and the media keys: pause the recitation, or play the range in view. Nothing while a text
    // field has the focus.
    Q_INVOKABLE void togglePlay();
    // The row of rangeId in the list's model, or -1.
    [[nodiscard]] int rowOf(qint64 rangeId) const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void listChanged();
    void rangeIdChanged();

private slots:
    void readerScrolled() { m_sinceReaderScrolled.start(); }

private:
    void onRecitationChanged();
    // Brings the recited verse to a third of the view (always when `placeAnyway`, else only when
    // it is out of view); false while its card or its place is not known yet.
    bool placeVerse(bool placeAnyway);
    void settleStep();
    [[nodiscard]] bool readerScrolledLately() const
    {
        return m_sinceReaderScrolled.isValid() && m_sinceReaderScrolled.elapsed() < kQuietMs;
    }
    [[nodiscard]] AudioPlayerProvider *recitation() const;
    [[nodiscard]] QAbstractItemModel *model() const;
    [[nodiscard]] bool textFieldHasFocus() const;

    QPointer<QQuickItem> m_list;
    int m_rangeId = 0;
    qint64 m_followedRange = 0;
    qint64 m_followedVerse = 0;
    QElapsedTimer m_sinceReaderScrolled;
    QTimer m_settle;
    int m_settleStepsLeft = 0;
};

} // namespace mirvale
