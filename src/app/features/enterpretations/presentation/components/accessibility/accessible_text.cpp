#include "features/enterpretations/presentation/components/accessibility/accessible_text.h"

#include "features/enterpretations/presentation/models/range_card.h"

#include <QTextDocumentFragment>
#include <QVariantMap>

#include <algorithm>

namespace mirvale {

QString AccessibleText::plain(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QString AccessibleText::section(const QString &heading, const QString &html)
{
    const QString words = plain(html);
    return heading.isEmpty() ? words : heading + QStringLiteral("：") + words;
}

QStringList AccessibleText::sectionReadings(const QVariantList &sections, const QString &meaningHeading)
{
    const auto rank = [](const QString &title) {
        if (title == QString::fromUtf8(RangeCard::kTranslationTitle))
            return 0;
        if (title == QString::fromUtf8(RangeCard::kExplanationTitle))
            return 2;
        return 1;
    };
    QList<std::pair<int, QString>> ranked;
    for (const QVariant &value : sections) {
        const QVariantMap map = value.toMap();
        const QString title = map.value(QStringLiteral("title")).toString();
        ranked.append(
            {rank(title),
             section(title.isEmpty() ? meaningHeading : title, map.value(QStringLiteral("html")).toString())});
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList readings;
    for (const auto &[rank, text] : ranked)
        readings << text;
    return readings;
}

} // namespace mirvale
