#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;
class QQuickItem;
class QQuickWindow;

namespace mirvale {

// A read-only view into the window for end-to-end tests and benchmarks, on a local socket that only
// exists when the driver asks for it. The driver acts through real input; this only answers where
// items are and what they show. One JSON object per line each way:
//   {"op":"item","name":N,"props":[P…]} → {"found":true,"visible":…,"x":…,"y":…,"width":…,"height":…,
//                                           "count":…,"props":{P:…}} for the first visible item named N
//                                           (x, y in window coordinates; count: visible items so named)
//   {"op":"window"}                      → {"width":…,"height":…,"active":…}
//   {"op":"grab","path":F}               → {"ok":true} once the window's picture is saved as F
class InspectionHook : public QObject
{
    Q_OBJECT
public:
    InspectionHook(QQuickWindow *window, const QString &socketName, QObject *parent = nullptr);
    ~InspectionHook() override;

    // The answer to one request; also what the socket sends back.
    [[nodiscard]] QJsonObject answer(const QJsonObject &request) const;

private:
    void onConnection();
    void onReadable(QLocalSocket *socket);
    [[nodiscard]] QJsonObject describeItem(const QString &name, const QJsonArray &props) const;

    QPointer<QQuickWindow> m_window;
    QLocalServer *m_server;
};

} // namespace mirvale
