/*
 * Turns the entries of a study list and the fixed range of highlight colours into rows of value
 * and text for a filter to show. Both builders put the unfiltered row first, and nothing is kept
 * between calls.
 */
#include "features/study/presentation/providers/study_filter_choices.h"

#include "core/services/localization.h"
#include "features/enterpretations/data/drawer_tables.h"
#include "features/study/data/highlight.h"

#include <QVariantMap>

#include <set>
#include <stdexcept>

namespace mirvale {

namespace {
QVariantMap choice(qint64 value, const QString &text)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("text"), text}};
}
} // namespace

QVariantList StudyFilterChoices::chapters(const StudyList &list, qint64 chosen, const Localization &localization)
{
    // The set gives one row per chapter in ascending order: entries from chapters 18, 2 and 18
    // with 3 chosen give the values 0, 2, 3, 18.
    std::set<qint64> numbers;
    for (const StudyList::Entry &entry : list.entries())
        numbers.insert(entry.chapterNumber);
    if (chosen > 0)
        numbers.insert(chosen);
    QVariantList choices{choice(0, localization.translate(QStringLiteral("Study_all_chapters")))};
    for (const qint64 number : numbers) {
        QString text = QString::number(number);
        try {
            text += QLatin1Char(' ') + DrawerTables::chapterName(int(number)).chinese.simplified();
        } catch (const std::out_of_range &) {
            // A chapter the table lacks is named by its number alone.
        }
        choices << choice(number, text);
    }
    return choices;
}

QVariantList StudyFilterChoices::colours(const Localization &localization)
{
    QVariantList choices{choice(-1, localization.translate(QStringLiteral("Study_all_colours")))};
    // Colours run from 0 without gaps, so a colour's row is its number plus one;
    // StudyShelf::colourIndex relies on that.
    for (int colour = 0; colour < Highlight::kColours; ++colour)
        choices << choice(colour, localization.translate(QStringLiteral("Highlight_colour_%1").arg(colour)));
    return choices;
}

} // namespace mirvale
