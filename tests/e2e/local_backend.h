#pragma once

#include "support/http_test_server.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>

class ResettingServer;

// The program's backend and recitation server on loopback, as the end-to-end tests and benchmarks
// need them: the version check, the database download, the note endpoint and one MP3 per verse.
// Faults can be switched on between runs of the program.
class LocalBackend
{
public:
    enum class Fault {
        None,
        ResetConnection,   // every backend connection is reset without an answer (set before apiUrl())
        SlowAnswer,        // the version check answers only after the program's bound
        TruncatedDownload, // the download stops halfway through
        NotADatabase,      // the download is not an SQLite file
        DripDownload,      // the download sends one byte every 100 ms until the client goes away
    };

    // `mp3` is served for every verse; an empty one leaves the recitation server down.
    explicit LocalBackend(QByteArray mp3 = {});
    ~LocalBackend();

    [[nodiscard]] QString apiUrl() const;        // MIRVALE_BACKEND_URL
    [[nodiscard]] QString recitationUrl() const; // MIRVALE_RECITATION_URL

    // The version check offers `database` as `version`; without an offer it answers {}.
    void offer(qint64 version, QByteArray database);
    void setFault(Fault fault);
    void setSlowAnswerDelayMs(int ms);
    // Notes are accepted until rejectNotes() sets an answer for them.
    void rejectNotes(int status, QByteArray jsonBody);
    void setRecitationDown(bool down);
    // Every verse file is answered only after this long.
    void setRecitationDelayMs(int ms);
    // The verse file `name` (as "002003") answers 404.
    void setMissingVerse(QString name);
    // The verse file `name` (as "001002") is `mp3` instead of the one served for every verse.
    void setVerseFile(QString name, QByteArray mp3);

    [[nodiscard]] QList<QString> versionChecks() const; // the "version" each check sent
    [[nodiscard]] QList<QJsonObject> notes() const;     // the bodies posted
    [[nodiscard]] int downloads() const;
    [[nodiscard]] QList<QString> audioRequests() const; // file names asked for

private:
    HttpTestServer m_server;
    QByteArray m_mp3;
    std::unique_ptr<ResettingServer> m_resetting;
    mutable std::mutex m_mutex;
    qint64 m_offeredVersion = 0;
    QByteArray m_database;
    Fault m_fault = Fault::None;
    int m_slowDelayMs = 20000;
    int m_noteStatus = 0;
    QByteArray m_noteBody;
    bool m_recitationDown = false;
    int m_recitationDelayMs = 0;
    QString m_missingVerse;
    QHash<QString, QByteArray> m_verseFiles;
    QList<QString> m_versionChecks;
    QList<QJsonObject> m_notes;
    int m_downloads = 0;
    QList<QString> m_audioRequests;
};
