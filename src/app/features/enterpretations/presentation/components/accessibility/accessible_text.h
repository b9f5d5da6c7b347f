#pragma once

#include "features/enterpretations/presentation/models/range_section.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>

namespace mirvale {

// Texts for screen readers made from what the page shows as rich text.
class AccessibleText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The words of an HTML text, without its markup, runs of white space made one space.
    Q_INVOKABLE static QString plain(const QString &html);
    // A section read as one text: its heading, then its words ("译文：…"); the words alone without one.
    Q_INVOKABLE static QString section(const QString &heading, const QString &html);
    // A card's sections as a reader hears them: translation,
    // overall meaning (shown untitled; read under `meaningHeading`), explanation, each one text.
    Q_INVOKABLE static QStringList sectionReadings(const QList<mirvale::RangeSection> &sections,
                                                   const QString &meaningHeading);
};

} // namespace mirvale
