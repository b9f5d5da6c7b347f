#pragma once

#include <httplib.h>

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

// A real HTTP server on 127.0.0.1 at a random port, running on its own thread for one test.
// Register handlers on server() before start().
class HttpTestServer
{
public:
    HttpTestServer();
    ~HttpTestServer();

    httplib::Server &server() { return *m_server; }
    void start();
    void stop();
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] QString url(const QString &path = {}) const;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = -1;
};

// A port on 127.0.0.1 with nothing listening (bound, then closed).
int unusedLocalPort();
