#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

class QAbstractItemModel;

namespace mirvale {

class AudioPlayerProvider;

// Keeps a list of range cards with the recitation: when the recitation moves to another range, that
// range's card is scrolled to the top of the list, unless the reader scrolled the list in the last
// few seconds. Also says which range is in view, for the play/pause key.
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
    [[nodiscard]] AudioPlayerProvider *recitation() const;
    [[nodiscard]] QAbstractItemModel *model() const;
    [[nodiscard]] bool textFieldHasFocus() const;

    QPointer<QQuickItem> m_list;
    int m_rangeId = 0;
    qint64 m_followedRange = 0;
    QElapsedTimer m_sinceReaderScrolled;
};

} // namespace mirvale
