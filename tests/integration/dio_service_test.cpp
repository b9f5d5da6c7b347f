/*
 * Checks how the HTTP client turns response bytes into QVariant values and failures into DioError.
 * The decoding rows call a static function and need no network. The other tests register handlers
 * on an in-process HTTP server, start it, build a client on its URL and block in await() until the
 * answer is there. Handlers write into captured locals, which a test reads only after its await()
 * has returned.
 */
#include "core/services/dio_service.h"
#include "support/coro_test.h"
#include "support/http_test_server.h"

#include <QJsonObject>
#include <QtTest>

using namespace mirvale;

class DioServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void decodesBodiesByContentType_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVariant>("expected");
        // The charset parameter after the semicolon must not keep the type from being recognised
        // as JSON.
        QTest::newRow("json object") << QByteArray("application/json; charset=utf-8") << QByteArray(R"({"a":1})")
                                     << QVariant::fromValue(QJsonValue(QJsonObject{{"a", 1}}));
        QTest::newRow("text/json") << QByteArray("text/json") << QByteArray("\"x\"")
                                   << QVariant::fromValue(QJsonValue("x"));
        // A bare scalar is a complete JSON text, so 7 must arrive as a number although it is
        // neither object nor array.
        QTest::newRow("+json") << QByteArray("application/problem+json") << QByteArray("7")
                               << QVariant::fromValue(QJsonValue(7));
        // No bytes at all decode to Undefined, which is distinct from JSON null and is not an
        // error.
        QTest::newRow("empty json") << QByteArray("application/json") << QByteArray()
                                    << QVariant::fromValue(QJsonValue(QJsonValue::Undefined));
        // Same bytes as the first row: the content type alone decides between parsing and plain
        // text.
        QTest::newRow("plain text") << QByteArray("text/plain") << QByteArray(R"({"a":1})")
                                    << QVariant(QStringLiteral(R"({"a":1})"));
        // The byte 0xFF cannot occur in UTF-8; it becomes U+FFFD and the rest of the text
        // survives.
        QTest::newRow("malformed utf-8") << QByteArray("text/html") << QByteArray("a\xff")
                                         << QVariant(QStringLiteral("a\uFFFD"));
    }

    void decodesBodiesByContentType()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, bytes);
        QFETCH(QVariant, expected);
        QCOMPARE(DioService::decodeBody(contentType, bytes), expected);
    }

    void getSendsQueryAndPostSendsJson()
    {
        HttpTestServer server;
        std::string query, posted, postedType;
        server.server().Get("/api/offline/check-database-updates",
                            [&](const httplib::Request &req, httplib::Response &res) {
                                query = req.get_param_value("version");
                                res.set_content(R"({"ok":true})", "application/json");
                            });
        server.server().Post("/api/note", [&](const httplib::Request &req, httplib::Response &res) {
            posted = req.body;
            postedType = req.get_header_value("Content-Type");
            res.status = 201;
        });
        server.start();
        DioService dio(server.url("/api"));
        // Neither get() nor post() is given a path: both must reach their endpoint from the base
        // URL alone.
        const HttpResponse got = await(dio.get({{"version", "7"}}));
        QCOMPARE(got.status, 200);
        QCOMPARE(query, std::string("7"));
        QCOMPARE(got.body.value<QJsonValue>().toObject().value("ok"), QJsonValue(true));

        const HttpResponse created = await(dio.post({{"range_id", 3}, {"note", QStringLiteral("好")}}));
        QCOMPARE(created.status, 201);
        QCOMPARE(postedType, std::string("application/json"));
        // Parsed before comparing, so escaping and key order in the sent text do not matter.
        QCOMPARE(QJsonDocument::fromJson(QByteArray::fromStdString(posted)).object().value("note"),
                 QJsonValue(QStringLiteral("好")));
    }

    void errorsCarryTheResponse()
    {
        HttpTestServer server;
        server.server().Post("/api/note", [&](const httplib::Request &, httplib::Response &res) {
            res.status = 422;
            res.set_content(R"({"message":{"note":["required"]}})", "application/json");
        });
        server.start();
        DioService dio(server.url("/api"));
        try {
            await(dio.post({}));
            QFAIL("a 422 must raise");
        } catch (const DioError &e) {
            QCOMPARE(e.kind(), DioError::Kind::BadResponse);
            QVERIFY(e.response().has_value());
            QCOMPARE(e.response()->status, 422);
            // The body of an error answer is decoded by content type just like that of a success.
            QVERIFY(e.response()->body.value<QJsonValue>().toObject().value("message").isObject());
        }

        // Nothing listens on this port, so there is no answer to attach and the optional response
        // stays empty.
        DioService down(QStringLiteral("http://127.0.0.1:%1/api").arg(unusedLocalPort()));
        try {
            await(down.get({}));
            QFAIL("a refused connection must raise");
        } catch (const DioError &e) {
            QCOMPARE(e.kind(), DioError::Kind::Transport);
            QVERIFY(!e.response().has_value());
        }
    }
};

QTEST_GUILESS_MAIN(DioServiceTest)
#include "dio_service_test.moc"
