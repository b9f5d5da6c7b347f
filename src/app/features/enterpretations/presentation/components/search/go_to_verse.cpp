/*
 * Turns typed text into a verse number, looks up the range holding that verse and opens the
 * range's page with the verse as an argument. goToRange() starts run() without waiting and reports
 * the result through finished(), while run() can also be awaited directly. The chapter has to be
 * set before either is called; the count only feeds the hint. The lookup is asynchronous, so both
 * check afterwards that the object is still there.
 */
#include "features/enterpretations/presentation/components/search/go_to_verse.h"
#include "route_names.h"
#include "core/services/navigation_service.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/services/localization.h"
#include "core/utils/helpers.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/presentation/components/reading/reading_actions.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <QDebug>

#include <stdexcept>

namespace mirvale {

namespace {
QString goWhat() { return QStringLiteral("Going to a verse"); }

constexpr char16_t kFullWidthZero = 0xFF10;

// Full-width digits as ASCII ones; everything else unchanged.
QString withAsciiFullWidthDigits(QString text)
{
    for (QChar &c : text) {
        // U+FF10 to U+FF19 are consecutive, so the distance from the zero is the digit's value:
        // U+FF13 lies 3 past it and becomes '3'.
        if (c.unicode() >= kFullWidthZero && c.unicode() <= kFullWidthZero + 9)
            c = QChar(u'0' + (c.unicode() - kFullWidthZero));
    }
    return text;
}

void logMissingVerse(qint64 chapter, qint64 verse, const std::exception &e)
{
    // The exception's text goes in last, so a percent sign in it is not taken for a place marker.
    qCDebug(lcReading).noquote()
        << QStringLiteral("No range holds verse %1:%2 (%3)").arg(chapter).arg(verse).arg(QString::fromUtf8(e.what()));
}
} // namespace

GoToVerse::GoToVerse(QObject *parent)
    : ContainerElement(parent)
{
}

// The hint is a translation: it is read again in the reader's new script.
void GoToVerse::containerReady()
{
    // chapterChanged is also the notify signal of hint, so emitting it makes bindings call hint()
    // again.
    connect(&container()->read(scriptProvider), &ScriptNotifier::stateChanged, this, &GoToVerse::chapterChanged);
}

void GoToVerse::setChapterNumber(int chapterNumber)
{
    if (chapterNumber == m_chapterNumber)
        return;
    m_chapterNumber = chapterNumber;
    emit chapterChanged();
}

void GoToVerse::setVersesCount(int versesCount)
{
    if (versesCount == m_versesCount)
        return;
    m_versesCount = versesCount;
    emit chapterChanged();
}

QString GoToVerse::hintFor(const QString &translation, qint64 versesCount)
{
    return translation + QStringLiteral(" (1-") + QString::number(versesCount) + QLatin1Char(')');
}

QString GoToVerse::hint() const
{
    Container *c = container();
    const QString key = QString::fromLatin1(kHintKey);
    return hintFor(c ? c->read(localizationProvider).translate(key) : key, m_versesCount);
}

std::optional<qint64> GoToVerse::verseNumberIn(const QString &text)
{
    const QString ascii = withAsciiFullWidthDigits(Helpers::convertToEnglishNumbers(text));
    // Only the first number counts; one too long for 64 bits is no verse number either.
    qsizetype start = 0;
    while (start < ascii.size() && !(ascii[start] >= QLatin1Char('0') && ascii[start] <= QLatin1Char('9')))
        ++start;
    qsizetype end = start;
    while (end < ascii.size() && ascii[end] >= QLatin1Char('0') && ascii[end] <= QLatin1Char('9'))
        ++end;
    try {
        // Only the digits cut out above are parsed, so an overlong number later in the text cannot
        // spoil the first. For "2:255" start is 0 and end is 1, giving 2; for "v. 12" they are 3
        // and 5, giving 12.
        const QList<qint64> numbers = Helpers::extractNumbersFromString(ascii.mid(start, end - start));
        if (numbers.isEmpty())
            return std::nullopt;
        return numbers.first();
    } catch (const std::out_of_range &) {
        return std::nullopt;
    }
}

QCoro::Task<std::optional<qint64>> GoToVerse::run(QString text)
{
    const std::optional<qint64> verse = verseNumberIn(text);
    Container *c = container();
    if (!verse || !c)
        co_return std::nullopt;
    // Copied before the wait, so that the log names the chapter that was looked up even if the
    // property changes meanwhile.
    const qint64 chapter = m_chapterNumber;
    QPointer<GoToVerse> self(this);
    std::optional<qint64> rangeId;
    try {
        rangeId = co_await c->read(rangeRepositoryProvider).getVerseRangeId(chapter, *verse);
    } catch (const std::exception &e) {
        logMissingVerse(chapter, *verse, e);
    }
    // The input's page may have gone while the lookup ran: then there is nothing to open it above.
    if (!rangeId || !self)
        co_return std::nullopt;
    c->read(navigationServiceProvider).open(routes::range, rangeArgument(*rangeId, *verse));
    co_return rangeId;
}

QVariantMap GoToVerse::rangeArgument(qint64 rangeId, qint64 verse)
{
    return {{QStringLiteral("rangeId"), rangeId}, {QStringLiteral("verse"), verse}};
}

void GoToVerse::goToRange(const QString &text)
{
    QPointer<GoToVerse> self(this);
    // The lambda captures nothing: captures would live in the lambda object, which is gone once
    // goToRange() returns, whereas parameters are kept in the coroutine's own frame until it ends.
    auto report = [](QPointer<GoToVerse> input, QCoro::Task<std::optional<qint64>> task) -> QCoro::Task<> {
        const std::optional<qint64> opened = co_await std::move(task);
        if (input)
            emit input->finished(opened ? int(*opened) : 0);
    };
    fireAndForget(report(self, run(text)), goWhat());
}

} // namespace mirvale
