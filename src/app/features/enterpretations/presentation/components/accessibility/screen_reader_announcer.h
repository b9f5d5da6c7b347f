#pragma once

#include "core/container/container_element.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

namespace mirvale {

class AudioPlayerProvider;

// What a screen reader is told when something changes that the reader did not move to: the verse
// being recited, every toast, and what views say through say() (a result count, a sheet opening).
// The view shows `message` as the name of an accessible text, whose change the platform raises as an
// event (a name change on AT-SPI, a notification on UI Automation).
class ScreenReaderAnnouncer : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString message READ message NOTIFY messageChanged FINAL)
public:
    explicit ScreenReaderAnnouncer(QObject *parent = nullptr);

    [[nodiscard]] QString message() const { return m_message; }
    // Says `text` now; the same text again is said again.
    Q_INVOKABLE void say(const QString &text);
    // "正在朗诵 第2章 第255节"
    [[nodiscard]] static QString recitingText(const QString &pattern, qint64 chapter, qint64 verse);

signals:
    void messageChanged();

private:
    void containerReady() override;
    void recitationChanged();

    QString m_message;
    QPointer<AudioPlayerProvider> m_audio;
    qint64 m_saidChapter = 0;
    qint64 m_saidVerse = 0;
};

} // namespace mirvale
