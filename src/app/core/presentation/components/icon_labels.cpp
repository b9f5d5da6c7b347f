/*
 * Looks an icon's name up in a fixed table of translation keys, which is built on the first call
 * and shared by later ones.
 */
#include "core/presentation/components/icon_labels.h"

#include <QHash>

namespace mirvale {

QString IconLabels::keyFor(const QString &iconName)
{
    static const QHash<QString, QString> keys{
        {QStringLiteral("search"), QStringLiteral("Search")},
        {QStringLiteral("close"), QStringLiteral("Close")},
        {QStringLiteral("arrow_back"), QStringLiteral("Back")},
        {QStringLiteral("arrow_forward"), QStringLiteral("Next")},
        {QStringLiteral("share"), QStringLiteral("Share")},
        {QStringLiteral("content_copy"), QStringLiteral("Copy")},
        {QStringLiteral("warning"), QStringLiteral("Add_note")},
        {QStringLiteral("more_vert"), QStringLiteral("More")},
        {QStringLiteral("remove"), QStringLiteral("window_minimize")},
    };
    // value() returns an empty string for a name that is not in the table and inserts nothing.
    return keys.value(iconName);
}

} // namespace mirvale
