/*
 * Builds a plain-text version of a range and hands it over for sharing, then shows a toast. copy()
 * finds the container through the QML engine and starts copyRange(), which reads the range and its
 * verses, has plainText() lay them out, and converts the result to the reader's script.
 */
#include "features/enterpretations/presentation/components/reading/range_copy.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/utils/build_settings.h"
#include "core/utils/helpers.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/domain/repositories/verse_repository.h"
#include "features/enterpretations/presentation/models/range_card.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <QRegularExpression>
#include <QStringList>

namespace mirvale {

RangeCopy::RangeCopy(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

RangeCopy *RangeCopy::create(QQmlEngine *qmlEngine, QJSEngine *) { return new RangeCopy(qmlEngine); }

// Lines are joined with CRLF in a fixed order: subject, one line per verse with its number in
// brackets, the translation if there is one, and a reference. Chapter 2, verses 8 to 20, ends with
// "2:8-20 " and the page address, which closes with the range's id.
QString RangeCopy::plainText(const Range &range, const QList<Verse> &verses, const QString &productSite)
{
    const QString newline = QStringLiteral("\r\n");
    QStringList lines{RangeCard::subjectText(range)};
    for (const Verse &verse : verses)
        lines << verse.content().trimmed() + QStringLiteral(" (")
                + Helpers::convertToArabicNumbers(QString::number(verse.order())) + QLatin1Char(')');
    if (range.hasTranslation() && range.translation().translation()) {
        // The order of replacements matters. Were the two-character "\n" replaced before "\r\n", a
        // stray "\r" would stay behind and lose its backslash, leaving a letter r in the text.
        // Backslashes go last, as the patterns before need them.
        QString translation = *range.translation().translation();
        // Stored line breaks come as the two characters "\n" (see the card's sections).
        translation.replace(QLatin1String("\\r\\n"), newline)
            .replace(QLatin1String("\\n"), newline)
            .remove(QLatin1Char('\\'));
        // Break tags become line breaks before the remaining tags are removed, otherwise the lines
        // on either side would run together.
        translation.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption),
                            newline);
        lines << Helpers::removeHtmlTags(translation).trimmed();
    }
    lines << QStringLiteral("%1:%2-%3 ")
                 .arg(range.chapterNumber())
                 .arg(range.fromVerseNumber())
                 .arg(range.toVerseNumber())
            + RangeCard::siteBaseAddress(productSite) + QStringLiteral("/app/range/") + QString::number(range.id());
    return lines.join(newline);
}

// Parameters are taken by value because the coroutine goes on after copy() has returned; the
// container is a plain pointer and must outlive it. The toast comes after the awaited share, so an
// exception in any earlier step means no toast.
QCoro::Task<> RangeCopy::copyRange(Container *container, qint64 rangeId, QSizeF windowSize)
{
    const Range range = co_await container->read(rangeRepositoryProvider).getSingle(rangeId);
    const QList<Verse> verses = co_await container->read(verseRepositoryProvider).get(rangeId);
    // In the script the reader reads; the verses and the address are not Chinese and stay as they are.
    const QString text = container->read(scriptProvider).text(plainText(range, verses, BuildSettings::productSite()));
    co_await Helpers::shareText(*container, windowSize, text);
    container->read(contextServiceProvider)
        .showToast(container->read(localizationProvider).translate(QString::fromLatin1(kCopiedKey)));
}

// Returns without waiting for the copy to finish, and does nothing when the engine has no
// container.
void RangeCopy::copy(qint64 rangeId, QSizeF windowSize)
{
    if (Container *c = Container::of(m_engine))
        fireAndForget(copyRange(c, rangeId, windowSize), QStringLiteral("Copying a range"));
}

} // namespace mirvale
