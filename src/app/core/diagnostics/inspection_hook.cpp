#include "core/diagnostics/inspection_hook.h"

#include <QDebug>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QQuickItem>
#include <QQuickWindow>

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
    QRectF part = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0)
            return {};
        if (i->clip())
            part &= i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
    }
    return part & QRectF(0, 0, window->width(), window->height());
}

QJsonValue jsonOf(const QVariant &value)
{
    if (value.canConvert<QObject *>() && value.value<QObject *>())
        return value.value<QObject *>()->objectName();
    const QJsonValue converted = QJsonValue::fromVariant(value);
    return converted.isNull() && value.isValid() ? QJsonValue(value.toString()) : converted;
}
} // namespace

InspectionHook::InspectionHook(QQuickWindow *window, const QString &socketName, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_server(new QLocalServer(this))
{
    // Only this user may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketName);
    if (!m_server->listen(socketName)) {
        qWarning().noquote() << "Inspection socket" << socketName << "could not be opened:" << m_server->errorString();
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InspectionHook::onConnection);
}

InspectionHook::~InspectionHook() = default;

void InspectionHook::onConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void InspectionHook::onReadable(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QJsonObject request = QJsonDocument::fromJson(socket->readLine()).object();
        socket->write(QJsonDocument(answer(request)).toJson(QJsonDocument::Compact) + '\n');
    }
    socket->flush();
}

QJsonObject InspectionHook::answer(const QJsonObject &request) const
{
    const QString op = request.value(QLatin1String("op")).toString();
    if (!m_window)
        return {{QStringLiteral("error"), QStringLiteral("no window")}};
    if (op == QLatin1String("item"))
        return describeItem(request.value(QLatin1String("name")).toString(), request.value(QLatin1String("props")).toArray(),
                            request.value(QLatin1String("where")).toObject());
    if (op == QLatin1String("window"))
        return {{QStringLiteral("width"), m_window->width()},
                {QStringLiteral("height"), m_window->height()},
                {QStringLiteral("active"), m_window->isActive()}};
    if (op == QLatin1String("grab")) {
        const QImage image = m_window->grabWindow();
        return {{QStringLiteral("ok"), !image.isNull() && image.save(request.value(QLatin1String("path")).toString())}};
    }
    return {{QStringLiteral("error"), QStringLiteral("unknown request")}};
}

QJsonObject InspectionHook::describeItem(const QString &name, const QJsonArray &props, const QJsonObject &where) const
{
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
    const QPointF topLeft = first->mapToScene(QPointF(0, 0));
    QJsonObject values;
    for (const QJsonValue &prop : props) {
        const QString key = prop.toString();
        values.insert(key, jsonOf(first->property(key.toUtf8().constData())));
    }
    return {{QStringLiteral("found"), true},
            {QStringLiteral("count"), count},
            {QStringLiteral("x"), topLeft.x()},
            {QStringLiteral("y"), topLeft.y()},
            {QStringLiteral("width"), first->width()},
            {QStringLiteral("height"), first->height()},
            {QStringLiteral("shown"), QJsonObject{{QStringLiteral("x"), firstPart.x()},
                                                  {QStringLiteral("y"), firstPart.y()},
                                                  {QStringLiteral("width"), firstPart.width()},
                                                  {QStringLiteral("height"), firstPart.height()}}},
            {QStringLiteral("props"), values}};
}

} // namespace mirvale
