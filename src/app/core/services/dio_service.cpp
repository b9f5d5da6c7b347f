/*
 * Sends the program's backend requests and turns each network reply into an HttpResponse or a
 * thrown DioError. get() and post() build the request, pass it through the interceptor and start
 * it; request() then owns the reply, waits for its end under the optional limits and sorts the
 * outcome. The interceptor is told of the outcome before the caller is: onError() before the
 * throw, onResponse() before the return.
 */
#include "core/services/dio_service.h"

#include "core/utils/build_settings.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

namespace mirvale {

const Provider<DioService> dioServiceProvider{
    "dioServiceProvider", [](Container &) { return std::make_unique<DioService>(BuildSettings::backendUrl()); }};

// The message is stored as UTF-8, so what() has to be read back as UTF-8.
DioError::DioError(Kind kind, const QString &message, std::optional<HttpResponse> response)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
    , m_response(std::move(response))
{
}

DioService::DioService(QString baseUrl)
    : m_baseUrl(std::move(baseUrl))
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_interceptor(std::make_unique<PassThroughInterceptor>())
{
}

DioService::~DioService() = default;

// Joins by plain concatenation, so the path has to bring its own leading slash.
QUrl DioService::endpoint(const char *path) const
{
    QString base = m_baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QString::fromLatin1(path));
}

QVariant DioService::decodeBody(const QByteArray &contentType, const QByteArray &bytes)
{
    // Parameters after the semicolon and letter case do not count: "Application/JSON;
    // charset=utf-8" becomes "application/json".
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    const bool json = mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
    if (!json)
        return QString::fromUtf8(bytes);
    // A body of white space alone counts as empty as well.
    if (bytes.trimmed().isEmpty())
        return QVariant::fromValue(QJsonValue(QJsonValue::Undefined));
    QJsonParseError error{};
    // Wrapping accepts scalar bodies too, which QJsonDocument alone rejects.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + bytes + "]", &error);
    // A body that claims to be JSON but does not parse is handed on as text instead of raising an
    // error, so callers have to check which type the body holds.
    if (error.error != QJsonParseError::NoError)
        return QString::fromUtf8(bytes);
    // Takes the value out of the wrapping array again: the body 5 was parsed as [5] and comes back
    // as the number 5.
    return QVariant::fromValue(doc.array().first());
}

QCoro::Task<HttpResponse> DioService::get(QVariantMap parameters, std::optional<std::chrono::milliseconds> timeout)
{
    QUrl url = endpoint(kCheckUpdatesPath);
    QUrlQuery query;
    // The map iterates in key order, so the query does not depend on the order of insertion: b=2
    // and a=1 give "a=1&b=2".
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        query.addQueryItem(it.key(), it.value().toString());
    url.setQuery(query);
    const QNetworkRequest request = m_interceptor->onRequest(QNetworkRequest(url));
    // The local request hides the method of the same name, hence this->.
    co_return co_await this->request(m_network->get(request), timeout, kMaxCheckAnswerBytes);
}

// Passes neither a timeout nor a size limit, so the wait lasts until the network layer ends the
// exchange.
QCoro::Task<HttpResponse> DioService::post(QVariantMap body)
{
    QNetworkRequest request(endpoint(kNotePath));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request = m_interceptor->onRequest(request);
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Compact);
    co_return co_await this->request(m_network->post(request, bytes));
}

QCoro::Task<HttpResponse> DioService::request(QNetworkReply *pending, std::optional<std::chrono::milliseconds> timeout,
                                              std::optional<qint64> maxBytes)
{
    // The reply is released with deleteLater() because this coroutine may be resumed from one of
    // the reply's own signals, where deleting it at once would destroy the sender.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(pending,
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    bool tooLarge = false;
    if (maxBytes) {
        // Announced or arrived: either way no more than maxBytes are held.
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                         [&tooLarge, r = reply.get(), limit = *maxBytes](qint64 received, qint64 total) {
                             // An announced total above the limit is enough, before that much has
                             // arrived. An unknown total is reported as -1 and never exceeds the
                             // limit, so then the received bytes decide. The flag keeps later
                             // progress signals from queueing a second abort.
                             if (!tooLarge && (received > limit || total > limit)) {
                                 tooLarge = true;
                                 // Queued, so that the reply is not aborted in the middle of its
                                 // own progress signal.
                                 QMetaObject::invokeMethod(r, &QNetworkReply::abort, Qt::QueuedConnection);
                             }
                         });
    }
    bool timedOut = false;
    QTimer timer;
    if (timeout) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, reply.get(), [&timedOut, r = reply.get()] {
            timedOut = true;
            // abort() makes the reply finish, which ends the wait below; the flag tells this end
            // from a network failure.
            r->abort();
        });
        timer.start(*timeout);
    }
    // A reply that has already finished emits no further finished signal to wait for.
    if (!reply->isFinished())
        co_await qCoro(reply.get()).waitForFinished();
    timer.stop();
    // This check and the one for timedOut come before the general error check: an aborted reply
    // carries OperationCanceledError, which would otherwise be reported as a plain transport
    // failure.
    if (tooLarge) {
        DioError error(DioError::Kind::Transport,
                       QString::fromUtf8("the answer from %1 is larger than %2 bytes")
                           .arg(reply->url().toString())
                           .arg(*maxBytes));
        m_interceptor->onError(error);
        throw error;
    }

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    std::optional<HttpResponse> response;
    // Without a status no HTTP answer arrived, and response stays empty.
    if (statusAttr.isValid()) {
        response = HttpResponse{statusAttr.toInt(), reply->rawHeaderPairs(),
                                decodeBody(reply->rawHeader("Content-Type"), reply->readAll())};
    }
    if (timedOut) {
        DioError error(DioError::Kind::Timeout,
                       QString::fromUtf8("no complete answer from %1 in time").arg(reply->url().toString()));
        m_interceptor->onError(error);
        throw error;
    }
    // Errors below ContentAccessDenied are the network's own (refused, closed, broken transfer).
    if (!response
        || (reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied)) {
        DioError error(DioError::Kind::Transport, reply->errorString());
        m_interceptor->onError(error);
        throw error;
    }
    // A 404 gets here although the reply reports an error, because ContentNotFoundError lies above
    // the network's own codes. The caller thus gets the status and the decoded body with the
    // exception.
    if (response->status < 200 || response->status > 299) {
        DioError error(DioError::Kind::BadResponse,
                       QString::fromUtf8("status %1 from %2").arg(response->status).arg(reply->url().toString()),
                       response);
        m_interceptor->onError(error);
        throw error;
    }
    m_interceptor->onResponse(*response);
    co_return *response;
}

} // namespace mirvale
