#pragma once

#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

class QNetworkReply;

namespace mirvale {

// The newer content file as it comes in, kept beside main.db across starts: the bytes in one file and
// what they are (link, version, the server's validator, the full size) in a small JSON file beside it.
// A start that finds the bytes incomplete goes on from where they end (HTTP Range with If-Range), so a
// slow link gets the file over several starts instead of never.
class UpdateDownload : public QObject
{
    Q_OBJECT
public:
    struct Record
    {
        QString link;
        qint64 version = 0;
        QByteArray validator; // a strong ETag or a Last-Modified date; empty: cannot be resumed
        qint64 total = -1;    // -1 while unknown
    };

    // `path`: the bytes; the record is path + ".json".
    UpdateDownload(QString path, std::chrono::milliseconds stallTimeout, qint64 maxBytes);
    ~UpdateDownload() override;

    // The record of what `path` holds, when there is one that can be read.
    [[nodiscard]] static std::optional<Record> record(const QString &path);
    // True when `path` holds every byte its record announces.
    [[nodiscard]] static bool isComplete(const QString &path);
    // Removes the bytes and their record.
    static void discard(const QString &path);

    // Fetches `link` as `version` into the file, continuing what an earlier start left of the same
    // offer. Ends with finished(); an offer already complete on disk ends at once.
    void start(const QString &link, qint64 version);

    [[nodiscard]] bool isFinished() const { return m_finished; }
    // Empty once finished well.
    [[nodiscard]] QString failure() const { return m_failure; }
    [[nodiscard]] QString path() const { return m_path; }

signals:
    void finished();

private:
    void onHeaders();
    void onBytes();
    void onReplyFinished();
    void refuse(const QString &why, bool keepBytes);
    void finish(const QString &why);
    void saveRecord() const;

    QString m_path;
    std::chrono::milliseconds m_stallTimeout;
    qint64 m_maxBytes;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    Record m_record;
    qint64 m_offset = 0; // bytes already on disk when the request was sent
    bool m_headersSeen = false;
    bool m_keepBytes = true;
    QString m_refusal;
    bool m_finished = false;
    QString m_failure;
};

} // namespace mirvale
