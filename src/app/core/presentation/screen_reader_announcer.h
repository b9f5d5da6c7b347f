#pragma once

#include "core/container/provider.h"

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>

namespace mirvale {

class Container;

// What a screen reader is told when something changes that the reader did not move to: every toast,
// and what the program says through say() (the verse being recited, a result count, a failed read,
// a sheet opening). ScreenReaderAnnouncements shows `message` as the name of an accessible text,
// whose change the platform raises as an event (a name change on AT-SPI, a notification on UI
// Automation).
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

signals:
    void messageChanged();

private:
    Container &m_container;
    QString m_message;
};

extern const Provider<ScreenReaderAnnouncer> screenReaderAnnouncerProvider;

} // namespace mirvale
