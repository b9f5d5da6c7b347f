/*
 * Supplies QML with a range's verses as pairs of text and spoken label. A new range id or the
 * container becoming ready leads to watch(), which follows the verses of the current range and
 * signals that the readings changed. The list itself is built on each read from the provider's
 * present state.
 */
#include "features/enterpretations/presentation/components/accessibility/verse_readings.h"

#include "core/container/container.h"
#include "core/services/localization.h"

#include <QVariantMap>

namespace mirvale {

VerseReadings::VerseReadings(QObject *parent)
    : ContainerElement(parent)
{
}

void VerseReadings::setRangeId(qint64 rangeId)
{
    if (rangeId == m_rangeId)
        return;
    m_rangeId = rangeId;
    emit rangeIdChanged();
    watch();
}

QString VerseReadings::label(const QString &language, const QString &versePattern, qint64 verse)
{
    return language + QStringLiteral("，") + versePattern.arg(verse);
}

void VerseReadings::containerReady() { watch(); }

void VerseReadings::watch()
{
    // An id set before the container is ready is only stored; containerReady() calls here again
    // and picks it up.
    if (!ready())
        return;
    m_verses.watch(*container(), versesProvider, m_rangeId, this, &VerseReadings::readingsChanged);
    // The newly watched range may already have its verses, so QML is told to read again without
    // waiting for a change.
    emit readingsChanged();
}

QVariantList VerseReadings::readings() const
{
    if (!m_verses || !container())
        return {};
    const Localization &localization = container()->read(localizationProvider);
    const QString language = localization.translate(QStringLiteral("a11y_arabic"));
    const QString pattern = localization.translate(QStringLiteral("a11y_verse"));
    QVariantList list;
    for (const Verse &verse : m_verses->state().verses)
        list.append(QVariantMap{{QStringLiteral("text"), verse.content()},
                                {QStringLiteral("label"), label(language, pattern, verse.order())}});
    return list;
}

} // namespace mirvale
