#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QSizeF>
#include <QString>

namespace mirvale {

class Container;

// Text operations for the forms the content uses (vowelled Arabic, Arabic-Indic digits, HTML
// fragments) and hand-offs of links, mail and shared texts to the system's platform services.
class Helpers
{
public:
    Helpers() = delete;

    // Removes U+0610–U+061A, U+064B–U+065F and U+0670, code unit by code unit; nothing else changes.
    [[nodiscard]] static QString removeTashkeel(const QString &text);
    // Every maximal run of ASCII digits, left to right, as an integer. Throws std::out_of_range
    // for a run beyond the 64-bit range.
    [[nodiscard]] static QList<qint64> extractNumbersFromString(const QString &text);
    // Arabic-Indic digits (U+0660–U+0669) to ASCII digits.
    [[nodiscard]] static QString convertToEnglishNumbers(const QString &text);
    // ASCII digits to Arabic-Indic digits.
    [[nodiscard]] static QString convertToArabicNumbers(const QString &text);
    // Deletes every "<" up to the nearest following ">"; a "<" without one stays.
    [[nodiscard]] static QString removeHtmlTags(const QString &text);

    // Asks the system to open the URI externally; whether it accepted. Throws std::invalid_argument
    // for a text that is not a URI, UrlOpenerError when the opener fails.
    static QCoro::Task<bool> openUrl(Container &container, QString url);
    // Opens "mailto:<contact address>" with the default mail program; whether it opened. The
    // opener's own failures count as not opened; faults of the program are raised.
    static QCoro::Task<bool> sendEmail(Container &container);
    // Hands the text to the share facility, anchored at (0, 0), size.width() wide and 1 high.
    static QCoro::Task<> shareText(Container &container, QSizeF size, QString text);

    // The mail link sendEmail opens.
    [[nodiscard]] static QUrl contactMailUrl();
};

} // namespace mirvale
