/*
 * Holds the formatting that the record classes share for their text and JSON forms. RecordText
 * gathers "name: value" pairs in call order, and text joins them.
 */
#include "features/enterpretations/data/entities/record_text.h"

#include <QTimeZone>

namespace mirvale {

QString recordDateTimeText(const QDateTime &value)
{
    const QString text = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // UTC can be stored as a plain spec or as a time zone object, so both are tested. Other values
    // get no suffix.
    const bool utc = value.timeSpec() == Qt::UTC
        || (value.timeSpec() == Qt::TimeZone && value.timeZone() == QTimeZone::utc());
    return utc ? text + QLatin1Char('Z') : text;
}

qint64 recordDateTimeMillis(const QDateTime &value) { return value.toMSecsSinceEpoch(); }

QJsonValue recordJson(const std::optional<QString> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

RecordText &RecordText::field(const char *name, qint64 value)
{
    m_pairs << QLatin1String(name) + QStringLiteral(": ") + QString::number(value);
    return *this;
}

RecordText &RecordText::field(const char *name, const QString &value)
{
    m_pairs << QLatin1String(name) + QStringLiteral(": ") + value;
    return *this;
}

RecordText &RecordText::field(const char *name, const std::optional<QString> &value)
{
    // Both branches yield a QString, which selects the plain text overload instead of calling this
    // one again.
    return field(name, value ? *value : QStringLiteral("null"));
}

RecordText &RecordText::field(const char *name, const QDateTime &value)
{
    return field(name, recordDateTimeText(value));
}

QString RecordText::text() const
{
    // Without fields this gives "Name()".
    return m_name + QLatin1Char('(') + m_pairs.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace mirvale
