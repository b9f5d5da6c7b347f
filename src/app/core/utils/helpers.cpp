/*
 * Rewrites strings and passes links, mail and shared text on to platform services. The text
 * functions walk the UTF-16 code units once and build a new string, so the caller's text is left
 * alone. The hand-offs are coroutines that read their service from the container passed in and
 * wait for its answer. No state is kept between calls, so no order of calls matters.
 */
#include "core/utils/helpers.h"

#include "core/container/container.h"
#include "core/platform/share_facility.h"
#include "core/platform/url_opener.h"
#include "core/utils/build_settings.h"

#include <QUrl>

#include <limits>
#include <stdexcept>

namespace mirvale {

namespace {
constexpr char16_t kArabicIndicZero = 0x0660;

bool isTashkeel(char16_t c) { return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Expects ASCII digits only, as extractNumbersFromString cuts them; leading zeros are dropped, so
// "007" gives 7.
qint64 parseDigitRun(QStringView run)
{
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (const QChar c : run) {
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, because signed overflow is undefined. The largest value is
        // 9223372036854775807: after 922337203685477580 a final 7 still passes, while an 8 lowers
        // the bound to 922337203685477579 and throws.
        if (value > (max - digit) / 10)
            throw std::out_of_range("the number " + run.toString().toStdString() + " does not fit 64 bits");
        value = value * 10 + digit;
    }
    return value;
}

QUrl parseUri(const QString &text)
{
    // Strict mode refuses malformed text instead of repairing it.
    QUrl url(text, QUrl::StrictMode);
    if (text.trimmed().isEmpty() || !url.isValid())
        throw std::invalid_argument("not a valid URI: \"" + text.toStdString() + "\"");
    return url;
}
} // namespace

QString Helpers::removeTashkeel(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!isTashkeel(c.unicode()))
            out.append(c);
    }
    return out;
}

QList<qint64> Helpers::extractNumbersFromString(const QString &text)
{
    QList<qint64> numbers;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isAsciiDigit(text[i].unicode())) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && isAsciiDigit(text[i].unicode()))
            ++i;
        numbers.append(parseDigitRun(QStringView(text).mid(start, i - start)));
    }
    return numbers;
}

QString Helpers::convertToEnglishNumbers(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() >= kArabicIndicZero && c.unicode() <= kArabicIndicZero + 9)
            c = QChar(u'0' + (c.unicode() - kArabicIndicZero));
    }
    return out;
}

QString Helpers::convertToArabicNumbers(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (isAsciiDigit(c.unicode()))
            c = QChar(char16_t(kArabicIndicZero + (c.unicode() - u'0')));
    }
    return out;
}

QString Helpers::removeHtmlTags(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // "<b>x</b>" gives "x", while the "<" in "a < b" finds no ">" and is copied like other
        // text.
        if (text[i] == QLatin1Char('<')) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), i + 1);
            if (close >= 0) {
                i = close + 1;
                continue;
            }
        }
        out.append(text[i]);
        ++i;
    }
    return out;
}

QUrl Helpers::contactMailUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(BuildSettings::contactEmail());
    return url;
}

QCoro::Task<bool> Helpers::openUrl(Container &container, QString url)
{
    // Parsed inside the coroutine, so a bad text reaches the caller when the task is awaited. The
    // url is taken by value to outlive a suspension; the container is a reference and must outlive
    // the task itself.
    const QUrl uri = parseUri(url);
    co_return co_await container.read(urlOpenerProvider).open(uri);
}

QCoro::Task<bool> Helpers::sendEmail(Container &container)
{
    const QUrl uri = contactMailUrl();
    bool opened = false;
    // Only UrlOpenerError is turned into false; other exceptions pass through to whoever awaits
    // the task.
    try {
        opened = co_await container.read(urlOpenerProvider).open(uri);
    } catch (const UrlOpenerError &) {
        // The mail program did not start: the caller tells the user.
    }
    co_return opened;
}

QCoro::Task<> Helpers::shareText(Container &container, QSizeF size, QString text)
{
    const QRectF origin(0, 0, size.width(), 1);
    co_await container.read(shareFacilityProvider).share(std::move(text), origin);
}

} // namespace mirvale
