#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace mirvale {

// A note's text as it fits in its limit, and where the cursor goes: where the overflow was taken out,
// or where it was when nothing was.
class NoteCut
{
    Q_GADGET
    QML_VALUE_TYPE(noteCut)
    Q_PROPERTY(QString text READ text CONSTANT FINAL)
    Q_PROPERTY(int cursor READ cursor CONSTANT FINAL)
public:
    NoteCut() = default;
    NoteCut(QString text, int cursor)
        : m_text(std::move(text))
        , m_cursor(cursor)
    {
    }

    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] int cursor() const { return m_cursor; }

    // The text cut to `max` units, from what stands just before `cursor`.
    [[nodiscard]] static NoteCut of(const QString &text, int cursor, int max);

private:
    QString m_text;
    int m_cursor = 0;
};

} // namespace mirvale
