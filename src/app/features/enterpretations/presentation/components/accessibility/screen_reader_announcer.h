#pragma once

#include "core/container/provider.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>

namespace mirvale {

class AudioPlayerProvider;
class Container;

// What a screen reader is told when something changes that the reader did not move to: the verse
// being recited, every toast, and what views say through say() (a result count, a sheet opening).
// ScreenReaderAnnouncements shows `message` as the name of an accessible text, whose change the
// platform raises as an event (a name change on AT-SPI, a notification on UI Automation).
class ScreenReaderAnnouncer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString message READ message NOTIFY messageChanged FINAL)
public:
    explicit ScreenReaderAnnouncer(Container &container);
    // QML reads the container's one instance: `ScreenReaderAnnouncer.…`.
    static ScreenReaderAnnouncer *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] QString message() const { return m_message; }
    // Says `text` now; the same text again is said again.
    Q_INVOKABLE void say(const QString &text);
    // Says that the sheet or dialog in `sheet` opened ("已打开：设置"), by the name it gives
    // screen readers.
    Q_INVOKABLE void sayOpened(QQuickItem *sheet);
    // "正在朗诵 第2章 第255节" from the translated pattern.
    [[nodiscard]] static QString recitingText(const QString &pattern, qint64 chapter, qint64 verse);

signals:
    void messageChanged();

private:
    void recitationChanged();

    Container &m_container;
    QString m_message;
    QPointer<AudioPlayerProvider> m_audio;
    qint64 m_saidChapter = 0;
    qint64 m_saidVerse = 0;
};

extern const Provider<ScreenReaderAnnouncer> screenReaderAnnouncerProvider;

} // namespace mirvale
