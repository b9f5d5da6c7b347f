#pragma once

#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPair>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkReply;

namespace mirvale {

// A response as the backend client hands it on. body: a QJsonValue for JSON content types (an empty
// body is an undefined value), else the body as UTF-8 text.
struct HttpResponse
{
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QVariant body;
};

// The client's error: a transport failure (no connection, refused, broken transfer, time-out) or a
// status outside 200-299, then carrying the response.
class DioError : public std::runtime_error
{
public:
    enum class Kind { Transport, BadResponse, Timeout };
    DioError(Kind kind, const QString &message, std::optional<HttpResponse> response = std::nullopt);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const std::optional<HttpResponse> &response() const { return m_response; }

private:
    Kind m_kind;
    std::optional<HttpResponse> m_response;
};

// Sees every request and response; may replace a request before it is sent.
class HttpInterceptor
{
public:
    virtual ~HttpInterceptor() = default;
    // By value: an interceptor changes its own copy and returns it.
    virtual QNetworkRequest onRequest(QNetworkRequest request) // NOLINT(performance-unnecessary-value-param)
    {
        return request;
    }
    virtual void onResponse(const HttpResponse &) {}
    virtual void onError(const DioError &) {}
};

// Hands everything on unchanged.
class PassThroughInterceptor final : public HttpInterceptor
{
};

// The one client of the program's backend.
class DioService
{
public:
    static constexpr const char *kCheckUpdatesPath = "/offline/check-database-updates";
    static constexpr const char *kNotePath = "/note";
    // The version check's answer is a small JSON object; a larger one is aborted as it arrives.
    static constexpr qint64 kMaxCheckAnswerBytes = 8 * 1024;

    explicit DioService(QString baseUrl);
    ~DioService();

    // GET /offline/check-database-updates with the parameters as query. A timeout, when given, bounds
    // the whole exchange.
    QCoro::Task<HttpResponse> get(QVariantMap parameters,
                                  std::optional<std::chrono::milliseconds> timeout = std::nullopt);
    // POST /note with the map as JSON body.
    QCoro::Task<HttpResponse> post(QVariantMap body);
    // Waits for a pending reply (owned from then on) and turns it into a response or a DioError. A
    // body beyond maxBytes, when given, aborts the reply (a Transport error).
    QCoro::Task<HttpResponse> request(QNetworkReply *pending,
                                      std::optional<std::chrono::milliseconds> timeout = std::nullopt,
                                      std::optional<qint64> maxBytes = std::nullopt);

    [[nodiscard]] QString baseUrl() const { return m_baseUrl; }
    [[nodiscard]] QNetworkAccessManager &network() { return *m_network; }

    // Decodes a body by its content type (JSON types to QJsonValue, anything else to UTF-8 text).
    [[nodiscard]] static QVariant decodeBody(const QByteArray &contentType, const QByteArray &bytes);

private:
    [[nodiscard]] QUrl endpoint(const char *path) const;

    QString m_baseUrl;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<HttpInterceptor> m_interceptor;
};

extern const Provider<DioService> dioServiceProvider;

} // namespace mirvale
