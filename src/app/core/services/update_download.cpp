/*
 * Fetches a content file over HTTP into a local file and keeps a JSON record beside it, so that a
 * later start can continue an unfinished transfer. start() picks between finishing at once,
 * appending and beginning anew; the reply's signals then drive onHeaders(), onBytes() and
 * onReplyFinished(). A refusal is only noted at first, and the aborted reply leads to
 * onReplyFinished(), which decides whether the bytes stay. Outcomes are reported through finish().
 */
#include "core/services/update_download.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSaveFile>

namespace mirvale {

namespace {
QString recordPath(const QString &path) { return path + QStringLiteral(".json"); }

// "bytes 100-199/200": the first byte and the full size (-1 for "*"); nothing when malformed.
std::optional<std::pair<qint64, qint64>> parseContentRange(const QByteArray &header)
{
    const QByteArray value = header.trimmed();
    if (!value.startsWith("bytes "))
        return std::nullopt;
    const QList<QByteArray> parts = value.mid(6).split('/');
    if (parts.size() != 2)
        return std::nullopt;
    bool ok = false;
    const qint64 first = parts[0].split('-').value(0).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (parts[1] == "*")
        return std::pair{first, qint64(-1)};
    const qint64 total = parts[1].toLongLong(&ok);
    return ok ? std::optional(std::pair{first, total}) : std::nullopt;
}
} // namespace

UpdateDownload::UpdateDownload(QString path, std::chrono::milliseconds stallTimeout, qint64 maxBytes)
    : m_path(std::move(path))
    , m_stallTimeout(stallTimeout)
    , m_maxBytes(maxBytes)
{
    // Redirects are followed, but not from https to http.
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

UpdateDownload::~UpdateDownload()
{
    if (m_reply) {
        // abort() emits finished() at once; without the disconnect, onReplyFinished() would run on
        // an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
    m_file.close();
    // Bytes no later start can continue are of no use.
    if (!m_finished && m_record.validator.isEmpty())
        discard(m_path);
}

std::optional<UpdateDownload::Record> UpdateDownload::record(const QString &path)
{
    QFile file(recordPath(path));
    // The file type is checked before opening. Text that is not JSON gives an empty object, whose
    // missing version then fails below.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    Record record;
    bool ok = false;
    record.link = object.value(QLatin1String("link")).toString();
    record.version = object.value(QLatin1String("version")).toString().toLongLong(&ok);
    record.validator = object.value(QLatin1String("validator")).toString().toLatin1();
    record.total = object.value(QLatin1String("total")).toInteger(-1);
    if (!ok || record.link.isEmpty())
        return std::nullopt;
    return record;
}

bool UpdateDownload::isComplete(const QString &path)
{
    const std::optional<Record> found = record(path);
    const QFileInfo info(path);
    // An unknown total (-1) never counts as complete, whatever the file's size.
    return found && found->total >= 0 && info.isFile() && !info.isSymLink() && info.size() == found->total;
}

void UpdateDownload::discard(const QString &path)
{
    QFile::remove(path);
    QFile::remove(recordPath(path));
}

void UpdateDownload::saveRecord() const
{
    QJsonObject object;
    object.insert(QLatin1String("link"), m_record.link);
    // Kept as decimal text because record() reads it with toString(); a JSON number there would
    // make the whole record unreadable.
    object.insert(QLatin1String("version"), QString::number(m_record.version));
    object.insert(QLatin1String("validator"), QString::fromLatin1(m_record.validator));
    object.insert(QLatin1String("total"), m_record.total);
    // QSaveFile replaces the old record only at commit(), so an interrupted save leaves the
    // earlier one whole.
    QSaveFile file(recordPath(m_path));
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    file.commit();
}

void UpdateDownload::start(const QString &link, qint64 version)
{
    const std::optional<Record> earlier = record(m_path);
    const QFileInfo info(m_path);
    const bool resumable = earlier && earlier->link == link && earlier->version == version
        && !earlier->validator.isEmpty() && info.isFile() && !info.isSymLink() && info.size() > 0;
    // With 200 bytes on disk and a recorded total of 200, no request is sent. finish() is queued
    // so that finished() comes after start() has returned.
    if (resumable && earlier->total == info.size()) {
        m_record = *earlier;
        QMetaObject::invokeMethod(
            this, [this] { finish({}); }, Qt::QueuedConnection);
        return;
    }
    if (resumable) {
        m_record = *earlier;
        m_offset = info.size();
    } else {
        discard(m_path); // also a link planted at this name: the file is made anew
        m_record = Record{link, version, {}, -1};
    }
    m_file.setFileName(m_path);
    if (!m_file.open(resumable ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString why = m_file.errorString();
        QMetaObject::invokeMethod(
            this, [this, why] { finish(why); }, Qt::QueuedConnection);
        return;
    }
    // For a new file the validator is still empty here, so a run that ends before onHeaders()
    // leaves nothing a later start would append to.
    saveRecord();

    QNetworkRequest request{QUrl(link)};
    request.setTransferTimeout(int(m_stallTimeout.count()));
    if (m_offset > 0) {
        // With 100 bytes on disk this asks for "bytes=100-", everything from the 101st byte on.
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_offset) + "-");
        // The rest only if the file is still the same one; otherwise the server sends all of it.
        request.setRawHeader("If-Range", m_record.validator);
    }
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &UpdateDownload::onHeaders);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateDownload::onBytes);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateDownload::onReplyFinished);
}

void UpdateDownload::onHeaders()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qint64 total = -1;
    if (status == 206 && m_offset > 0) {
        // The file is open for appending, so the range must begin exactly at m_offset; any other
        // start would leave a gap or repeat bytes.
        const auto range = parseContentRange(m_reply->rawHeader("Content-Range"));
        if (!range || range->first != m_offset)
            return refuse(QStringLiteral("the server's range does not continue the file"), false);
        total = range->second;
    } else if (status == 200) {
        if (m_offset > 0) { // the file changed on the server: start again
            m_file.resize(0);
            m_offset = 0;
        }
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        total = length.isValid() ? length.toLongLong() : -1;
    } else {
        return refuse(QStringLiteral("status %1").arg(status), false);
    }
    // An unknown total of -1 passes here; onBytes() enforces the limit as the bytes arrive.
    if (total > m_maxBytes)
        return refuse(QStringLiteral("%1 bytes announced").arg(total), false);
    // Only a strong validator tells that two parts belong to one file.
    const QByteArray etag = m_reply->rawHeader("ETag");
    // Without a strong ETag the Last-Modified date is used. If that is missing too, the validator
    // stays empty and an unfinished file is discarded rather than continued.
    m_record.validator = !etag.isEmpty() && !etag.startsWith("W/") ? etag : m_reply->rawHeader("Last-Modified");
    m_record.total = total;
    saveRecord();
}

void UpdateDownload::onBytes()
{
    // The abort is queued, so more data can be signalled after a refusal; it must not reach the
    // file.
    if (!m_refusal.isEmpty())
        return;
    const QByteArray chunk = m_reply->readAll();
    // The position includes bytes from earlier starts: at position 100 with a limit of 200, a
    // chunk of 101 bytes is refused before it is written.
    if (m_file.pos() + chunk.size() > m_maxBytes)
        refuse(QStringLiteral("more than %1 bytes").arg(m_maxBytes), false);
    else if (m_file.write(chunk) != chunk.size())
        refuse(m_file.errorString(), false);
}

void UpdateDownload::refuse(const QString &why, bool keepBytes)
{
    // The first reason wins.
    if (!m_refusal.isEmpty())
        return;
    m_refusal = why;
    m_keepBytes = keepBytes;
    // Not from inside the reply's own signal.
    QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

void UpdateDownload::onReplyFinished()
{
    if (m_refusal.isEmpty() && m_reply->error() == QNetworkReply::NoError)
        onBytes(); // bytes left after the last readyRead
    // Copied only after the last onBytes(), which may itself refuse. A refusal also takes
    // precedence over the error its own abort causes.
    QString why = m_refusal;
    bool keep = m_keepBytes;
    if (why.isEmpty() && m_reply->error() != QNetworkReply::NoError)
        why = m_reply->errorString(); // a broken or stalled transfer: what came can be continued
    // Checked again on the finished reply: its headers may never have been announced on their own.
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (why.isEmpty() && status != 200 && status != 206) {
        why = QStringLiteral("status %1").arg(status);
        keep = false;
    }
    // flush() comes first in the condition so that it runs even when a reason is already known.
    if (!m_file.flush() && why.isEmpty()) {
        why = m_file.errorString();
        keep = false;
    }
    const qint64 size = m_file.pos();
    m_file.close();
    if (why.isEmpty()) {
        // No length was announced, so what arrived becomes the total and isComplete() can
        // recognise the file later.
        if (m_record.total < 0)
            m_record.total = size;
        saveRecord();
        // A short transfer, say 150 of 200 bytes, is a failure but leaves keep true, so with a
        // validator the next start asks for the rest.
        if (size != m_record.total)
            why = QStringLiteral("%1 of %2 bytes").arg(size).arg(m_record.total);
    }
    if (!why.isEmpty() && (!keep || m_record.validator.isEmpty()))
        discard(m_path);
    finish(why);
}

void UpdateDownload::finish(const QString &why)
{
    // The state is set before the signal so that its receivers can read isFinished() and
    // failure(). The reply is released with deleteLater() because this may run inside its own
    // signal; it is null when start() ended without a request.
    m_finished = true;
    m_failure = why;
    if (m_reply)
        m_reply->deleteLater();
    emit finished();
}

} // namespace mirvale
