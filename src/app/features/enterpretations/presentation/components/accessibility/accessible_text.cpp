/*
 * Turns rich text into plain strings for a screen reader. sectionReadings gives each section of a
 * card a rank by its title, has section() join heading and words, and returns the texts in rank
 * order. The functions are static and keep no state.
 */
#include "features/enterpretations/presentation/components/accessibility/accessible_text.h"

#include "features/enterpretations/presentation/models/range_card.h"

#include <QTextDocumentFragment>
#include <QVariantMap>

#include <algorithm>

namespace mirvale {

QString AccessibleText::plain(const QString &html)
{
    // Parsing the HTML decodes entities and keeps paragraphs apart, so <p>a</p><p>b</p> reads as
    // "a b".
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QString AccessibleText::section(const QString &heading, const QString &html)
{
    const QString words = plain(html);
    return heading.isEmpty() ? words : heading + QStringLiteral("：") + words;
}

QStringList AccessibleText::sectionReadings(const QList<RangeSection> &sections, const QString &meaningHeading)
{
    const auto rank = [](const QString &title) {
        if (title == QString::fromUtf8(RangeCard::kTranslationTitle))
            return 0;
        if (title == QString::fromUtf8(RangeCard::kExplanationTitle))
            return 2;
        return 1;
    };
    QList<std::pair<int, QString>> ranked;
    for (const RangeSection &s : sections)
        ranked.append({rank(s.title), section(s.title.isEmpty() ? meaningHeading : s.title, s.html)});
    // The sort is stable, so sections of equal rank keep the card's order. Ranks 1, 2, 0 come out
    // as 0, 1, 2.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList readings;
    for (const auto &[rank, text] : ranked)
        readings << text;
    return readings;
}

} // namespace mirvale
