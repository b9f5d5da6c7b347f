#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class QJsonArray;
class QLocalServer;
class QLocalSocket;
class QQuickItem;
class QQuickWindow;

namespace mirvale {

// A read-only view into the window for end-to-end tests and benchmarks, on a local socket that only
// exists when the driver asks for it. The driver acts through real input; this only answers where
// items are and what they show. One JSON object per line each way:
//   {"op":"item","name":N,"props":[P…],"where":{P:V…}}
//       → {"found":true,"x":…,"y":…,"width":…,"height":…,"shown":{x,y,width,height},"count":…,
//          "props":{P:…}} for the first item named N, at least partly on screen, whose properties
//         equal the "where" values (window coordinates; "shown": the part a reader can see; count:
//         the matching items on screen)
//   {"op":"window"}                      → {"width":…,"height":…,"active":…}
//   {"op":"grab","path":F}               → {"ok":true} once the window's picture is saved as F in the
//                                          pictures folder; F is a plain file name
//   {"op":"track","name":N,"where":{…}}  → {"ok":true}; from now on every presented frame is looked at
//                                          for the item, as "item" finds it, instead of the ones
//                                          tracked so far; with "keep":true, beside them
//   {"op":"tracked","name":N}            → {"firstShown":…,"lastMoved":…}: when (ms after process start)
//                                          a frame first showed it and last showed it elsewhere or
//                                          sized otherwise; -1 for not yet. Without a name, the item
//                                          tracked last
class InspectionHook : public QObject
{
    Q_OBJECT
public:
    // Listens on the socket, or logs one warning and returns nothing when something other than a
    // socket stands at its path (that is never removed) or a live socket does. A stale socket is
    // replaced. Pictures go only into `picturesDir`, an existing folder given by absolute path; with
    // none, every grab is refused.
    [[nodiscard]] static std::unique_ptr<InspectionHook> start(QQuickWindow *window, const QString &socketName,
                                                               const QString &picturesDir);
    ~InspectionHook() override;

    // The answer to one request; also what the socket sends back.
    [[nodiscard]] QJsonObject answer(const QJsonObject &request);

private:
    InspectionHook(QQuickWindow *window, QString picturesDir);
    [[nodiscard]] QJsonObject grab(const QString &fileName) const;
    void onConnection();
    void onReadable(QLocalSocket *socket);
    [[nodiscard]] QJsonObject describeItem(const QString &name, const QJsonArray &props,
                                           const QJsonObject &where) const;

    void startTracking(const QJsonObject &request);
    void onFramePresented();

    struct Tracking
    {
        QString name;
        QJsonObject where;
        QJsonObject lastPlace;
        qint64 firstShown = -1;
        qint64 lastMoved = -1;
    };

    QPointer<QQuickWindow> m_window;
    QList<Tracking> m_tracking;
    QMetaObject::Connection m_frames;
    QString m_picturesDir; // empty: no grabs
    QLocalServer *m_server;
};

} // namespace mirvale
