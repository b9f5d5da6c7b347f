#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvale {

// The text of a date-time inside a record's text form: "2024-01-02 03:04:05.000", with a trailing
// "Z" when the value is in UTC.
[[nodiscard]] QString recordDateTimeText(const QDateTime &value);
// Milliseconds since the Unix epoch, floored: the JSON form of a date-time.
[[nodiscard]] qint64 recordDateTimeMillis(const QDateTime &value);
[[nodiscard]] QJsonValue recordJson(const std::optional<QString> &value);

// Builds "Name(field: value, field: value)".
class RecordText
{
public:
    explicit RecordText(const char *recordName)
        : m_name(QLatin1String(recordName))
    { }
    RecordText &field(const char *name, qint64 value);
    RecordText &field(const char *name, const QString &value);
    RecordText &field(const char *name, const std::optional<QString> &value);
    RecordText &field(const char *name, const QDateTime &value);
    [[nodiscard]] QString text() const;

private:
    QString m_name;
    QStringList m_pairs;
};

} // namespace mirvale
