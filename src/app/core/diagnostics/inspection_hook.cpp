/*
 * Answers JSON requests over a local socket about what a Qt Quick window shows. start() checks the
 * socket path and the pictures folder before it listens; from then on each line read from a
 * connection passes through answer() and gets one line back. Item requests and tracking share
 * describeItem(), which walks the item tree afresh on each call. Tracking runs on presented frames
 * and leaves its times in m_tracking, where a later "tracked" request reads them.
 */
#include "core/diagnostics/inspection_hook.h"
#include "core/diagnostics/log_categories.h"

#include "core/diagnostics/startup_timing.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace mirvale {

namespace {
// The part of the item a reader can see: inside the window and every clipping ancestor, with
// every ancestor visible and not transparent. Empty when none of it shows.
QRectF shownPart(const QQuickItem *item)
{
    const QQuickWindow *window = item->window();
    if (!window)
        return {};
    // Everything is intersected in scene coordinates. An unclipped item at x 1000 and 100 wide, in
    // a window 1024 wide, keeps a shown width of 24.
    QRectF part = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    // The walk starts at the item itself, so its own clip counts too. opacity() is an item's own
    // value, not multiplied by its parents', hence the question to each ancestor.
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0)
            return {};
        if (i->clip())
            part &= i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
    }
    return part & QRectF(0, 0, window->width(), window->height());
}

// Where the socket's file lives: QLocalServer puts a relative name in the temporary folder. On
// Windows the name is a pipe, outside the file system.
QString socketFilePath(const QString &name)
{
#ifdef Q_OS_WIN
    Q_UNUSED(name);
    // The empty path tells blockedBecause() that there is no file to check.
    return {};
#else
    return QDir::isAbsolutePath(name) ? name : QDir(QDir::tempPath()).filePath(name);
#endif
}

// Why nothing may be opened at the socket's path; empty when the path is free or holds a stale
// socket of ours to replace.
QString blockedBecause(const QString &name)
{
    const QString path = socketFilePath(name);
    if (path.isEmpty())
        return {};
    std::error_code error;
    // symlink_status() does not follow links, so a symbolic link is refused below even when it
    // points to a socket.
    const auto status = std::filesystem::symlink_status(path.toStdString(), error);
    if (!std::filesystem::exists(status))
        return {};
    if (!std::filesystem::is_socket(status))
        return QStringLiteral("something other than a socket is there");
    // A socket file can outlive the program that made it, and only a connection attempt tells the
    // two cases apart. No connection within 200 ms counts as stale.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(200))
        return QStringLiteral("another program is listening on it");
    return {};
}

// A grab names a file right in the pictures folder: no folders, no way up or to another drive.
bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1Char(':')) && !name.contains(QLatin1String(".."));
}

QJsonObject refused(const QString &why) { return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), why}}; }

QJsonValue jsonOf(const QVariant &value)
{
    if (value.canConvert<QObject *>() && value.value<QObject *>())
        return value.value<QObject *>()->objectName();
    // A property the item lacks gives an invalid variant and stays JSON null; a valid value that
    // converts to null is sent as its text instead.
    const QJsonValue converted = QJsonValue::fromVariant(value);
    return converted.isNull() && value.isValid() ? QJsonValue(value.toString()) : converted;
}
} // namespace

std::unique_ptr<InspectionHook> InspectionHook::start(QQuickWindow *window, const QString &socketName,
                                                      const QString &picturesDir)
{
    if (const QString why = blockedBecause(socketName); !why.isEmpty()) {
        qCWarning(lcInspection).noquote() << "Inspection socket" << socketName << "not opened:" << why;
        return nullptr;
    }
    QString pictures;
    if (!picturesDir.isEmpty()) {
        const QFileInfo folder(picturesDir);
        // An unusable folder does not stop the hook: the path stays empty, which is what grab()
        // tests before it refuses.
        if (folder.isAbsolute() && folder.isDir())
            pictures = folder.absoluteFilePath();
        else
            qCWarning(lcInspection).noquote()
                << "Inspection pictures folder" << picturesDir
                << "is not an existing folder given by absolute path; pictures are refused";
    }
    std::unique_ptr<InspectionHook> hook(new InspectionHook(window, pictures));
    // Only this user may connect.
    hook->m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // On Unix a leftover socket file would make listen() fail because the address is in use.
    QLocalServer::removeServer(socketName); // checked above: nothing, or a stale socket
    // The access option takes effect when listening starts, so it must be set before this call.
    if (!hook->m_server->listen(socketName)) {
        qCWarning(lcInspection).noquote()
            << "Inspection socket" << socketName << "could not be opened:" << hook->m_server->errorString();
        return nullptr;
    }
    connect(hook->m_server, &QLocalServer::newConnection, hook.get(), &InspectionHook::onConnection);
    return hook;
}

InspectionHook::InspectionHook(QQuickWindow *window, QString picturesDir)
    : m_window(window)
    , m_picturesDir(std::move(picturesDir))
    , m_server(new QLocalServer(this))
{
}

InspectionHook::~InspectionHook() = default;

void InspectionHook::onConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void InspectionHook::onReadable(QLocalSocket *socket)
{
    // Data can arrive as part of a line or as several lines. A partial line stays buffered until a
    // later readyRead completes it.
    while (socket->canReadLine()) {
        // A line that is not a JSON object becomes an empty request, which answer() treats as an
        // unknown one, so the client still gets its reply line.
        const QJsonObject request = QJsonDocument::fromJson(socket->readLine()).object();
        socket->write(QJsonDocument(answer(request)).toJson(QJsonDocument::Compact) + '\n');
    }
    socket->flush();
}

QJsonObject InspectionHook::answer(const QJsonObject &request)
{
    const QString op = request.value(QLatin1String("op")).toString();
    if (!m_window)
        return {{QStringLiteral("error"), QStringLiteral("no window")}};
    if (op == QLatin1String("item"))
        return describeItem(request.value(QLatin1String("name")).toString(),
                            request.value(QLatin1String("props")).toArray(),
                            request.value(QLatin1String("where")).toObject());
    if (op == QLatin1String("window"))
        return {{QStringLiteral("width"), m_window->width()},
                {QStringLiteral("height"), m_window->height()},
                {QStringLiteral("active"), m_window->isActive()}};
    if (op == QLatin1String("grab"))
        return grab(request.value(QLatin1String("path")).toString());
    if (op == QLatin1String("track")) {
        startTracking(request);
        return {{QStringLiteral("ok"), true}};
    }
    if (op == QLatin1String("tracked")) {
        const QString name = request.value(QLatin1String("name")).toString();
        // The search runs from the newest entry back, so a name tracked twice reports its latest
        // entry, and an empty name reports the newest of all. With no match both times are -1.
        const auto it = std::find_if(m_tracking.crbegin(), m_tracking.crend(),
                                     [&name](const Tracking &t) { return name.isEmpty() || t.name == name; });
        return {{QStringLiteral("firstShown"), it == m_tracking.crend() ? -1 : it->firstShown},
                {QStringLiteral("lastMoved"), it == m_tracking.crend() ? -1 : it->lastMoved}};
    }
    return {{QStringLiteral("error"), QStringLiteral("unknown request")}};
}

void InspectionHook::startTracking(const QJsonObject &request)
{
    // Without "keep" a new request drops the earlier entries and their times; with it, several
    // items can be tracked side by side.
    if (!request.value(QLatin1String("keep")).toBool())
        m_tracking.clear();
    m_tracking.append(
        Tracking{request.value(QLatin1String("name")).toString(), request.value(QLatin1String("where")).toObject()});
    // Connected once, since a second connection would handle each frame twice. With a threaded
    // render loop the signal comes from the render thread, and the automatic connection queues it
    // to the hook's own thread, where the items are walked.
    if (!m_frames)
        m_frames = connect(m_window, &QQuickWindow::frameSwapped, this, &InspectionHook::onFramePresented);
}

void InspectionHook::onFramePresented()
{
    // One reading serves all entries, so items that change in the same frame get equal times.
    const qint64 now = StartupTiming::millisecondsSinceProcessStart();
    for (Tracking &tracking : m_tracking) {
        if (tracking.name.isEmpty())
            continue;
        QJsonObject place = describeItem(tracking.name, {}, tracking.where);
        // A frame without the item leaves its entry alone, so vanishing and returning to the same
        // place does not count as a move.
        if (!place.value(QLatin1String("found")).toBool())
            continue;
        place.remove(QStringLiteral("props"));
        if (tracking.firstShown < 0)
            tracking.firstShown = now;
        // The comparison covers position, size, shown part and match count, so a resize also sets
        // lastMoved. An item first found at 900 ms and last changed at 1200 ms ends with
        // firstShown 900 and lastMoved 1200.
        if (place != tracking.lastPlace) {
            tracking.lastPlace = place;
            tracking.lastMoved = now;
        }
    }
}

QJsonObject InspectionHook::grab(const QString &fileName) const
{
    if (m_picturesDir.isEmpty())
        return refused(QStringLiteral("no pictures folder was given"));
    if (!isPlainFileName(fileName))
        return refused(QStringLiteral("a picture is named by a plain file name"));
    const QImage image = m_window->grabWindow();
    // The image format follows from the file name's suffix. An empty grab or a failed save gives
    // "ok" false without an "error" text, unlike the refusals above.
    return {{QStringLiteral("ok"), !image.isNull() && image.save(QDir(m_picturesDir).filePath(fileName))}};
}

QJsonObject InspectionHook::describeItem(const QString &name, const QJsonArray &props, const QJsonObject &where) const
{
    // Each key in "where" must equal the property's JSON form, type included: the number 10 does
    // not match the string "10". An empty "where" accepts any item.
    const auto matches = [&where](const QQuickItem *item) {
        for (auto it = where.begin(); it != where.end(); ++it) {
            if (jsonOf(item->property(it.key().toUtf8().constData())) != it.value())
                return false;
        }
        return true;
    };
    QQuickItem *first = nullptr;
    QRectF firstPart;
    int count = 0;
    // Depth first, parents before children. The first shown match is the one described; later ones
    // only raise the count, and matches with no shown part are left out of both.
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        const QRectF part = item->objectName() == name && matches(item) ? shownPart(item) : QRectF();
        if (!part.isEmpty()) {
            ++count;
            if (!first) {
                first = item;
                firstPart = part;
            }
        }
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(m_window->contentItem());
    if (!first)
        return {{QStringLiteral("found"), false}, {QStringLiteral("count"), 0}};
    // This is the item's own corner, which may lie outside the window, while "shown" holds the
    // visible part. An unclipped item at x -20 and 100 wide reports x -20 and width 100, but shown
    // x 0 and width 80.
    const QPointF topLeft = first->mapToScene(QPointF(0, 0));
    QJsonObject values;
    for (const auto &prop : props) {
        const QString key = prop.toString();
        values.insert(key, jsonOf(first->property(key.toUtf8().constData())));
    }
    return {{QStringLiteral("found"), true},
            {QStringLiteral("count"), count},
            {QStringLiteral("x"), topLeft.x()},
            {QStringLiteral("y"), topLeft.y()},
            {QStringLiteral("width"), first->width()},
            {QStringLiteral("height"), first->height()},
            {QStringLiteral("shown"),
             QJsonObject{{QStringLiteral("x"), firstPart.x()},
                         {QStringLiteral("y"), firstPart.y()},
                         {QStringLiteral("width"), firstPart.width()},
                         {QStringLiteral("height"), firstPart.height()}}},
            {QStringLiteral("props"), values}};
}

} // namespace mirvale
