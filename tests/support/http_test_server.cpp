/*
 * Runs an httplib server on a loopback port. start() binds in the calling thread and leaves the
 * blocking accept loop to m_thread; stop() ends that loop and joins the thread.
 */
#include "support/http_test_server.h"

#include <QTcpServer>

#include <chrono>
#include <stdexcept>

HttpTestServer::HttpTestServer()
    : m_server(std::make_unique<httplib::Server>())
{
    // stop() waits for open keep-alive connections: keep that short.
    m_server->set_keep_alive_timeout(1);
    m_server->set_keep_alive_max_count(1);
}

HttpTestServer::~HttpTestServer() { stop(); }

void HttpTestServer::start()
{
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("cannot bind a test server on 127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Returns only once the loop runs, so that a following stop() meets a running server.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void HttpTestServer::stop()
{
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

QString HttpTestServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

int unusedLocalPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which serverPort() gives 0.
    const int port = probe.serverPort();
    probe.close();
    return port;
}
