/*
 * Turns a range into what a card shows and what sharing sends. toVariant() gathers the numbers,
 * the subject line and the HTML sections into one map, using subjectText() and sections(), which
 * wraps each stored text through sectionHtml(). shareText() stands apart and needs just the
 * range's id, a prefix and the site setting.
 */
#include "features/enterpretations/presentation/components/range_card.h"

#include "core/utils/helpers.h"

#include <QVariantList>

namespace mirvale {

namespace {
const QString kBreak = QStringLiteral("<br />");
} // namespace

QString RangeCard::subjectText(const Range &range)
{
    return subjectText(range.hasTranslation() ? range.translation().subject() : std::nullopt, range);
}

QString RangeCard::subjectText(const std::optional<QString> &subject, const Range &range)
{
    if (subject) {
        const QString text = Helpers::removeHtmlTags(subject->toUpper());
        // A subject made only of tags or spaces counts as missing, so the card falls back to its
        // place, such as "2:8-20".
        if (!text.trimmed().isEmpty())
            return text;
    }
    return QStringLiteral("%1:%2-%3").arg(range.chapterNumber()).arg(range.fromVerseNumber()).arg(range.toVerseNumber());
}

QString RangeCard::sectionHtml(const QString &stored)
{
    QString text = stored;
    // These match a written-out backslash and letter, not real line breaks. The pair goes first,
    // or one line end would give two breaks. Leftover backslashes go last, as removing them
    // earlier would leave bare r and n letters: a\r\nb\"c becomes a<br />b"c.
    text.replace(QLatin1String("\\r\\n"), kBreak);
    text.replace(QLatin1String("\\r"), kBreak);
    text.replace(QLatin1String("\\n"), kBreak);
    text.remove(QLatin1Char('\\'));
    return QStringLiteral("<div style='text-align:justify'>") + text + QStringLiteral("</div>");
}

QList<RangeCard::Section> RangeCard::sections(const Range &range)
{
    QList<Section> result;
    if (!range.hasTranslation())
        return result;
    const RangeTranslation &t = range.translation();
    if (t.translation())
        result.append({QString::fromUtf8(kTranslationTitle), sectionHtml(*t.translation())});
    if (t.explanation())
        result.append({QString::fromUtf8(kExplanationTitle), sectionHtml(*t.explanation())});
    // The meaning has no heading, so its title stays empty. A text that is absent adds no section
    // at all.
    if (t.meaning())
        result.append({QString(), sectionHtml(*t.meaning())});
    return result;
}

QString RangeCard::siteBaseAddress(const QString &productSite)
{
    QString site = productSite.trimmed();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    // A scheme already in the setting is kept, http included; only a bare host gets https.
    return site.contains(QLatin1String("://")) ? site : QStringLiteral("https://") + site;
}

QString RangeCard::shareText(const QString &translatedPrefix, const QString &productSite, qint64 rangeId)
{
    return translatedPrefix + QStringLiteral("\r\n") + siteBaseAddress(productSite) + QStringLiteral("/app/range/")
        + QString::number(rangeId);
}

QVariantMap RangeCard::toVariant(const Range &range)
{
    QVariantList sectionList;
    for (const Section &s : sections(range))
        sectionList.append(QVariantMap{{QStringLiteral("title"), s.title}, {QStringLiteral("html"), s.html}});
    return {
        {QStringLiteral("id"), range.id()},
        {QStringLiteral("chapterNumber"), range.chapterNumber()},
        {QStringLiteral("fromVerseNumber"), range.fromVerseNumber()},
        {QStringLiteral("toVerseNumber"), range.toVerseNumber()},
        {QStringLiteral("subject"), subjectText(range)},
        {QStringLiteral("sections"), sectionList},
    };
}

} // namespace mirvale
