/*
 * Plays the program's backend and recitation server on loopback. The constructor registers a
 * handler per route and starts the server last; the handlers pick their answers from settings that
 * tests change through the setters, and record what was asked for the getters to hand out.
 * Handlers run on the HTTP library's threads while the test works on its own, so the state both
 * sides touch is guarded by m_mutex. A second, raw socket server stands beside it for one fault,
 * and apiUrl() gives its port while that fault is set.
 */
#include "local_backend.h"

#include <QJsonDocument>

#include <atomic>

#include <chrono>
#include <thread>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Accepts every connection, reads the request and resets the connection (RST) without answering.
class ResettingServer
{
public:
    ResettingServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port is still 0 when bind() runs, so the system picks a free one, and getsockname()
        // writes it back into address.
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(m_socket, 8) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            throw std::runtime_error("cannot open the resetting server");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~ResettingServer()
    {
        // The thread must end before the socket is closed, or serve() would poll a descriptor
        // number that may belong to something else by then.
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }
    [[nodiscard]] int port() const { return m_port; }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd waiting{m_socket, POLLIN, 0};
            // The wait is cut into 100 ms pieces so that m_stop gets looked at; accept() alone
            // would block until a client came.
            if (::poll(&waiting, 1, 100) <= 0)
                continue;
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            char buffer[4096];
            (void)::recv(client, buffer, sizeof buffer, 0);
            // Lingering switched on with a time of 0 makes close() drop the connection with RST
            // instead of the usual FIN.
            const linger reset{1, 0};
            ::setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::close(client);
        }
    }

    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

LocalBackend::LocalBackend(QByteArray mp3)
    : m_mp3(std::move(mp3))
    , m_resetting(std::make_unique<ResettingServer>())
{
    httplib::Server &s = m_server.server();
    s.Get("/api/offline/check-database-updates", [this](const httplib::Request &req, httplib::Response &res) {
        Fault fault;
        int delay;
        qint64 version;
        {
            // The settings are copied and the lock released before the sleep, since a slow answer
            // would otherwise block the test's setters and getters for its whole length.
            std::lock_guard lock(m_mutex);
            m_versionChecks << QString::fromStdString(req.get_param_value("version"));
            fault = m_fault;
            delay = m_slowDelayMs;
            version = m_offeredVersion;
        }
        if (fault == Fault::SlowAnswer)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const std::string link = m_server.url(QStringLiteral("/download/main.db")).toStdString();
        // The version goes out as a JSON string: 7 becomes "version": "7". Zero or less means
        // nothing is offered.
        res.set_content(version > 0
                            ? R"({"download_link": ")" + link + R"(", "version": ")" + std::to_string(version) + "\"}"
                            : std::string("{}"),
                        "application/json");
    });
    s.Get("/download/main.db", [this](const httplib::Request &, httplib::Response &res) {
        std::lock_guard lock(m_mutex);
        ++m_downloads;
        if (m_fault == Fault::NotADatabase) {
            res.set_content(std::string(64 * 1024, 'x'), "application/octet-stream");
            return;
        }
        if (m_fault == Fault::DripDownload) {
            // The provider runs after this handler has returned and released the lock, so it
            // captures its own copy of the bytes.
            const std::string bytes = m_database.toStdString();
            res.set_content_provider(bytes.size(), "application/octet-stream",
                                     [bytes](size_t offset, size_t, httplib::DataSink &sink) {
                                         std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                         return sink.write(bytes.data() + offset, 1);
                                     });
            return;
        }
        if (m_fault == Fault::TruncatedDownload) {
            // Announces the whole file, sends half of it and hangs up.
            const std::string half = m_database.left(m_database.size() / 2).toStdString();
            res.set_content_provider(size_t(m_database.size()), "application/octet-stream",
                                     [half](size_t offset, size_t, httplib::DataSink &sink) {
                                         // Of 1001 bytes, the first call sends 500; the next comes
                                         // with offset 500 and returns false, which makes the
                                         // library end the connection.
                                         if (offset < half.size())
                                             return sink.write(half.data() + offset, half.size() - offset);
                                         return false;
                                     });
            return;
        }
        res.set_content(m_database.toStdString(), "application/octet-stream");
    });
    s.Post("/api/note", [this](const httplib::Request &req, httplib::Response &res) {
        std::lock_guard lock(m_mutex);
        // Kept before the status is looked at, so rejected notes are listed as well. A body that
        // is no JSON object is kept as an empty one.
        m_notes << QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
        if (m_noteStatus != 0) {
            res.status = m_noteStatus;
            res.set_content(m_noteBody.toStdString(), "application/json");
            return;
        }
        res.set_content(R"({"success": true})", "application/json");
    });
    s.Get(R"(/audio/(\d{6})\.mp3)", [this](const httplib::Request &req, httplib::Response &res) {
        const QString name = QString::fromStdString(req.matches[1].str());
        int delay = 0;
        {
            // The request is on record before the delay, so a test can see it while the answer is
            // still held back.
            std::lock_guard lock(m_mutex);
            m_audioRequests << name;
            delay = m_recitationDelayMs;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        std::lock_guard lock(m_mutex);
        const QByteArray file = m_verseFiles.value(name, m_mp3);
        if (m_recitationDown || file.isEmpty()) {
            res.status = 503;
            return;
        }
        if (name == m_missingVerse) {
            res.status = 404;
            return;
        }
        res.set_content(file.toStdString(), "audio/mpeg");
    });
    m_server.start();
}

// m_server is declared first and so destroyed last; without this stop, handlers could still run
// after the mutex and data they use are gone.
LocalBackend::~LocalBackend() { m_server.stop(); }

void LocalBackend::setVerseFile(QString name, QByteArray mp3)
{
    std::lock_guard lock(m_mutex);
    m_verseFiles.insert(std::move(name), std::move(mp3));
}

QString LocalBackend::apiUrl() const
{
    std::lock_guard lock(m_mutex);
    // Looked at on each call: a program already given the usual address does not notice a later
    // switch to this fault.
    if (m_fault == Fault::ResetConnection)
        return QStringLiteral("http://127.0.0.1:%1/api").arg(m_resetting->port());
    return m_server.url(QStringLiteral("/api"));
}
QString LocalBackend::recitationUrl() const { return m_server.url(QStringLiteral("/audio")); }

void LocalBackend::offer(qint64 version, QByteArray database)
{
    std::lock_guard lock(m_mutex);
    m_offeredVersion = version;
    m_database = std::move(database);
}

void LocalBackend::setFault(Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_fault = fault;
}

void LocalBackend::setSlowAnswerDelayMs(int ms)
{
    std::lock_guard lock(m_mutex);
    m_slowDelayMs = ms;
}

void LocalBackend::rejectNotes(int status, QByteArray jsonBody)
{
    std::lock_guard lock(m_mutex);
    m_noteStatus = status;
    m_noteBody = std::move(jsonBody);
}

void LocalBackend::setRecitationDown(bool down)
{
    std::lock_guard lock(m_mutex);
    m_recitationDown = down;
}

void LocalBackend::setMissingVerse(QString name)
{
    std::lock_guard lock(m_mutex);
    m_missingVerse = std::move(name);
}

QList<QString> LocalBackend::versionChecks() const
{
    // The list is copied under the lock, so requests arriving later do not change what the caller
    // holds.
    std::lock_guard lock(m_mutex);
    return m_versionChecks;
}

QList<QJsonObject> LocalBackend::notes() const
{
    std::lock_guard lock(m_mutex);
    return m_notes;
}

int LocalBackend::downloads() const
{
    std::lock_guard lock(m_mutex);
    return m_downloads;
}

void LocalBackend::setRecitationDelayMs(int ms)
{
    std::lock_guard lock(m_mutex);
    m_recitationDelayMs = ms;
}

QList<QString> LocalBackend::audioRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_audioRequests;
}
