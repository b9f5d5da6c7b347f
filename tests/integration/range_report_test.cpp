// Notes about a range, posted to a real HTTP server on 127.0.0.1: the request as sent and every kind
// of answer mapped to true or to a translated failure.
#include "core/container/container.h"
#include "core/services/dio_service.h"
#include "core/services/localization.h"
#include "features/enterpretations/data/repositories/range_repository_imp.h"
#include "support/coro_test.h"
#include "support/http_test_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <mutex>

using namespace mirvale;

namespace {
// Filled by the request handler, which httplib runs on its own worker thread, and read by the test
// afterwards. Both sides take the mutex before touching the other members.
struct Received
{
    std::mutex mutex;
    std::string body;
    std::string contentType;
    int requests = 0;
};

// Replaces just the HTTP service, so the repository under test posts to the given address while
// everything else in the container stays real. The URL is captured by value because the factory
// may run after this function has returned.
Container makeContainer(const QString &backendUrl)
{
    return Container{
        {override(dioServiceProvider, [backendUrl](Container &) { return std::make_shared<DioService>(backendUrl); })}};
}

// Sends one fixed note and waits for the answer. The translations are loaded first, since a
// failure carries translated text. The note holds a line break, quotes and Chinese characters so
// that both escaping and UTF-8 are exercised.
Either<ServerFailure, bool> report(Container &container, qint64 rangeId = 5)
{
    await(container.read(localizationProvider).initialize());
    RangeRepositoryImp repo(container);
    return await(repo.report("a@b.c", "名字", "第一行\n\"引号\"", rangeId));
}

// Turns either outcome into text, so a row that should have succeeded shows the failure message in
// the QCOMPARE output instead of a bare false.
QString messageOf(const Either<ServerFailure, bool> &result)
{
    return result.fold([](const ServerFailure &f) { return f.message(); },
                       [](bool value) { return value ? QStringLiteral("(true)") : QStringLiteral("(false)"); });
}
} // namespace

class RangeReportTest : public QObject
{
    Q_OBJECT
private slots:
    void postsTheFourMembersInOrder()
    {
        HttpTestServer server;
        Received received;
        server.server().Post("/api/note", [&](const httplib::Request &req, httplib::Response &res) {
            std::lock_guard lock(received.mutex);
            received.body = req.body;
            received.contentType = req.get_header_value("Content-Type");
            ++received.requests;
            res.status = 201;
            res.set_content("{\"id\": 1}", "application/json");
        });
        // The route is registered before the server starts, and the URL is taken from the running
        // server.
        server.start();
        Container container = makeContainer(server.url("/api"));
        const Either<ServerFailure, bool> result = report(container);
        QVERIFY(result.isRight());
        QCOMPARE(result.rightValue(), true);

        std::lock_guard lock(received.mutex);
        QCOMPARE(received.requests, 1);
        QCOMPARE(QString::fromStdString(received.contentType), QStringLiteral("application/json"));
        // Compares the raw bytes, because the order of the members is lost once QJsonObject has
        // parsed them. The line break must travel as a backslash and an n, the quotes escaped, and
        // the Chinese characters as plain UTF-8.
        QCOMPARE(QString::fromStdString(received.body),
                 QStringLiteral("{\"range_id\":5,\"user_name\":\"名字\",\"user_email\":\"a@b.c\","
                                "\"note\":\"第一行\\n\\\"引号\\\"\"}"));
        // Parsing the body again shows that the escapes decode to the original note and that
        // range_id is a JSON number; a quoted "5" would make toInteger return 0.
        const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(received.body)).object();
        QCOMPARE(json.value("range_id").toInteger(), qint64(5));
        QCOMPARE(json.value("note").toString(), QStringLiteral("第一行\n\"引号\""));
    }

    void mapsEveryAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("key"); // empty: the value true
        const QString json = "application/json";
        QTest::newRow("201") << 201 << json << "{}"
                             << "";
        QTest::newRow("200 without a body") << 200 << "text/plain"
                                            << ""
                                            << "";
        // The e-mail is reported ahead of the note when both are rejected; a failure carries one
        // message.
        QTest::newRow("rejected e-mail and note")
            << 422 << json << R"({"message": {"user_email": ["invalid"], "note": ["required"]}})"
            << "Err_email";
        // The server lists note, user_email, user_name, yet the name is reported: the precedence
        // is name, e-mail, note, whatever the order in the answer. The empty lists show that the
        // presence of a member counts, not its content.
        QTest::newRow("rejected all three, name first")
            << 422 << json << R"({"message": {"note": [], "user_email": [], "user_name": []}})"
            << "Err_name";
        // Status 400 and a plain string instead of a list must give the same result as a 422 with
        // a list.
        QTest::newRow("rejected note") << 400 << json << R"({"message": {"note": "required"}})"
                                       << "Err_note";
        QTest::newRow("message is a text") << 422 << json << R"({"message": "invalid"})"
                                           << "Note_send_failed";
        QTest::newRow("no message") << 422 << json << R"({"errors": {"note": []}})"
                                    << "Note_send_failed";
        // range_id is sent in the request but has no message of its own, so its rejection falls
        // back to the general one.
        QTest::newRow("no known field") << 422 << json << R"({"message": {"range_id": []}})"
                                        << "Note_send_failed";
        QTest::newRow("array body") << 422 << json << "[1, 2]"
                                    << "Note_send_failed";
        QTest::newRow("not JSON") << 500 << "text/html"
                                  << "<h1>oops</h1>"
                                  << "Note_send_failed";
        // With a JSON content type this body would name the note. As text/plain it is not read as
        // JSON, so the general message appears.
        QTest::newRow("JSON text as plain text") << 422 << "text/plain"
                                                 << R"({"message": {"note": []}})"
                                                 << "Note_send_failed";
        QTest::newRow("broken JSON") << 422 << json << R"({"message": {)"
                                     << "Note_send_failed";
    }
    void mapsEveryAnswer()
    {
        QFETCH(int, status);
        QFETCH(QString, contentType);
        QFETCH(QString, body);
        QFETCH(QString, key);
        HttpTestServer server;
        server.server().Post("/api/note", [&](const httplib::Request &, httplib::Response &res) {
            res.status = status;
            res.set_content(body.toStdString(), contentType.toStdString());
        });
        server.start();
        // The base address ends in a slash here and has none in the first test; both must reach
        // /api/note without a doubled or missing slash.
        Container container = makeContainer(server.url("/api/"));
        const Either<ServerFailure, bool> result = report(container);
        if (key.isEmpty()) {
            QCOMPARE(messageOf(result), QStringLiteral("(true)"));
            return;
        }
        QVERIFY(result.isLeft());
        // Read from the same container that produced the failure, so both texts are in the same
        // language.
        const QString expected = container.read(localizationProvider).translate(key);
        // Guards the next comparison: if the key itself came back, the two sides could match
        // without any translated text.
        QVERIFY(expected != key); // a real translation
        QCOMPARE(result.leftValue().message(), expected);
        // The code stays 0 even for rows answered with 400, 422 or 500, so callers cannot learn
        // the HTTP status from it.
        QCOMPARE(result.leftValue().code(), 0);
    }

    void serverDownIsAFailure()
    {
        // No server is started; the connection goes to a port nobody listens on and must end as a
        // failure value, not as an exception out of await.
        Container container = makeContainer(QStringLiteral("http://127.0.0.1:%1/api").arg(unusedLocalPort()));
        const Either<ServerFailure, bool> result = report(container);
        QVERIFY(result.isLeft());
        QCOMPARE(result.leftValue().message(), container.read(localizationProvider).translate("Note_send_failed"));
        QCOMPARE(result.leftValue().code(), 0);
    }
};

QTEST_GUILESS_MAIN(RangeReportTest)
#include "range_report_test.moc"
