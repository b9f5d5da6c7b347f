/*
 * Prepares a range's verses for a panel as one rich-text paragraph and maps points on it back to
 * verses. Verses come from a watched provider and the recited verse from the audio player; changes
 * in either, or in a display setting, emit contentChanged, and paragraph() is then built afresh
 * from the current fields. A spotlight asked for before its verse has been read stays pending
 * until versesChanged() finds it. Hit tests and bounds lay out the same paragraph first, so the
 * caller's width and font have to be those of the shown text.
 */
#include "features/enterpretations/presentation/components/reading/verses_panel_watch.h"

#include "core/utils/helpers.h"
#include "core/utils/invocation.h"
#include "core/utils/search_highlight.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"

#include <QColor>
#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>

namespace mirvale {

namespace {
constexpr QChar kNoBreakSpace(0x00A0);
} // namespace

VersesPanelWatch::VersesPanelWatch(QObject *parent)
    : ContainerElement(parent)
{
}

QString VersesPanelWatch::invocation() { return invocationText(); }

// Just a range that begins with a chapter's verse 1 qualifies, and chapters 1 and 9 are left out
// even then.
bool VersesPanelWatch::showsInvocationFor(const QList<Verse> &verses)
{
    if (verses.isEmpty())
        return false;
    const Verse &first = verses.first();
    return first.order() == 1 && first.chapterNumber() != 1 && first.chapterNumber() != 9;
}

QString VersesPanelWatch::paragraphFor(const QList<Verse> &verses, qint64 highlightedOrder, double fontPixelSize,
                                       Spotlight spotlight, const VerseHighlightColors &colors,
                                       const QString &matchQuery)
{
    // "19.60px" would be dropped by the rich-text engine, leaving the paragraph's base size.
    const QString size = QString::number(qRound(fontPixelSize));
    // Lines twice the font size apart. A percentage would be taken of the Arabic font's own, much
    // taller, line spacing, so the height is fixed in pixels.
    const QString lineHeight = QString::number(qRound(2 * fontPixelSize));
    // The strength becomes the background's alpha: 0.5 gives qRound(127.5) = 128. HexArgb is
    // needed because the plain colour name would drop the alpha.
    QColor spotlightBackground = colors.background;
    spotlightBackground.setAlpha(qRound(255 * std::clamp(spotlight.strength, 0.0, 1.0)));
    const QString spotlightColor = spotlightBackground.name(QColor::HexArgb);
    // An invalid ink adds no colour rule, so highlighted verses keep the text's own colour.
    const QString ink = colors.ink.isValid() ? QStringLiteral("color:%1;").arg(colors.ink.name()) : QString();
    QString html =
        QStringLiteral("<div dir=\"rtl\" align=\"justify\" style=\"line-height:%1px; -qt-line-height-type:fixed;\">")
            .arg(lineHeight);
    // Each verse is written as text, no-break space, number, then one plain space.
    // VerseLayout::update() finds the verses by this pattern, so the two have to change together.
    for (const Verse &verse : verses) {
        QString background;
        // The recited verse comes first: if it is also the spotlight's verse, it gets the full
        // background whatever the strength.
        if (verse.order() == highlightedOrder)
            background = QStringLiteral("background-color:%1;").arg(colors.background.name()) + ink;
        else if (verse.order() == spotlight.order && spotlight.strength > 0)
            background = QStringLiteral("background-color:%1;").arg(spotlightColor) + ink;
        // A space the verse ends with would let its number break away from it.
        html += QStringLiteral("<span style=\"font-size:%1px;%2\">%3</span>")
                    .arg(size, background, SearchHighlight::plainToHtml(verse.content().trimmed(), matchQuery));
        // A no-break space keeps the number on the line of the verse's last word; the number is on
        // the verse's highlight, the space after it is not.
        html += QStringLiteral("<span style=\"font-size:%1px;%2\">%3%4</span> ")
                    .arg(size, background, QString(kNoBreakSpace),
                         Helpers::convertToArabicNumbers(QString::number(verse.order())));
    }
    return html + QStringLiteral("</div>");
}

void VersesPanelWatch::setRangeId(qint64 rangeId)
{
    if (rangeId == m_rangeId)
        return;
    m_rangeId = rangeId;
    emit rangeIdChanged();
    watch();
}

void VersesPanelWatch::setMatchQuery(const QString &query)
{
    if (query == m_matchQuery)
        return;
    m_matchQuery = query;
    emit contentChanged();
}

void VersesPanelWatch::setFontPixelSize(double size)
{
    if (size == m_fontPixelSize)
        return;
    m_fontPixelSize = size;
    emit contentChanged();
}

void VersesPanelWatch::containerReady()
{
    m_audio = &container()->read(audioPlayerProvider);
    // Joined signal to signal, as paragraph(), playing() and waiting() ask the player anew at each
    // call.
    connect(m_audio, &AudioPlayerProvider::stateChanged, this, &VersesPanelWatch::contentChanged);
    watch();
}

void VersesPanelWatch::watch()
{
    if (!ready())
        return;
    m_verses.watch(*container(), versesProvider, m_rangeId, this, &VersesPanelWatch::versesChanged);
    // Called by hand because the provider may already hold the verses, in which case a pending
    // spotlight can start now.
    versesChanged();
}

void VersesPanelWatch::versesChanged()
{
    // The spotlight goes first so that a paragraph read on the signal below already shows it.
    startSpotlight();
    emit contentChanged();
}

void VersesPanelWatch::setSpotlightVerse(int order)
{
    if (order == m_spotlightVerse)
        return;
    m_spotlightVerse = order;
    // An order of 0 or less clears the spotlight. A positive one waits here until startSpotlight()
    // sees the verse.
    m_spotlightPending = order > 0;
    // Set to 0 before the signals so that the new verse does not take over the strength left from
    // the old one.
    m_spotlightStrength = 0;
    emit spotlightChanged();
    emit contentChanged();
    startSpotlight();
}

void VersesPanelWatch::setSpotlightStrength(double strength)
{
    if (strength == m_spotlightStrength)
        return;
    // Kept as given; paragraphFor() limits it to the range 0 to 1 when it paints.
    m_spotlightStrength = strength;
    emit spotlightChanged();
    emit contentChanged();
}

void VersesPanelWatch::startSpotlight()
{
    if (!m_spotlightPending || !ready())
        return;
    const QList<Verse> &shown = verses();
    // The request stays pending while the verse is not among those shown, and the next change of
    // verses tries again.
    if (std::none_of(shown.begin(), shown.end(), [this](const Verse &v) { return v.order() == m_spotlightVerse; }))
        return;
    // Cleared before the signals, so a handler that leads back here returns at once and each
    // request starts one spotlight.
    m_spotlightPending = false;
    m_spotlightStrength = 1;
    emit spotlightChanged();
    emit contentChanged();
    emit spotlightStarted();
}

const QList<Verse> &VersesPanelWatch::verses() const
{
    // Static because the method returns a reference, which has to stay valid while no provider is
    // held.
    static const QList<Verse> none;
    return m_verses ? m_verses->state().verses : none;
}

bool VersesPanelWatch::showsInvocation() const { return showsInvocationFor(verses()); }

QString VersesPanelWatch::paragraph() const
{
    return paragraphFor(verses(), m_audio ? m_audio->highlightedVerse(m_rangeId) : 0, m_fontPixelSize,
                        {m_spotlightVerse, m_spotlightStrength}, m_highlight, m_matchQuery);
}

void VersesPanelWatch::setHighlightColor(const QColor &color)
{
    // An invalid background is refused, since its name() would read as black. setHighlightInk()
    // accepts an invalid colour, which there means no ink.
    if (color == m_highlight.background || !color.isValid())
        return;
    m_highlight.background = color;
    emit contentChanged();
}

void VersesPanelWatch::setHighlightInk(const QColor &color)
{
    if (color == m_highlight.ink)
        return;
    m_highlight.ink = color;
    emit contentChanged();
}

int VersesPanelWatch::verseCount() const { return int(verses().size()); }

bool VersesPanelWatch::playing() const { return m_audio && m_audio->isPlayingRange(m_rangeId); }

bool VersesPanelWatch::waiting() const { return m_audio && m_audio->isWaitingRange(m_rangeId); }

int VersesPanelWatch::recitedVerse() const { return m_audio ? int(m_audio->highlightedVerse(m_rangeId)) : 0; }

int VersesPanelWatch::doubleClickMs() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

void VersesPanelWatch::playFrom(int order)
{
    // verseAt() answers 0 for a point on no verse, so its result can be passed here unchecked.
    if (m_audio && order > 0)
        m_audio->playVerseOf(m_rangeId, order);
}

void VersesPanelWatch::layOut(qreal width, const QFont &font)
{
    QStringList numbers;
    // The digits have to be made exactly as in paragraphFor(), or the layout's search would not
    // find them.
    for (const Verse &verse : verses())
        numbers << Helpers::convertToArabicNumbers(QString::number(verse.order()));
    // The paragraph is built at each call, but update() keeps its document when nothing has
    // changed, so repeated hit tests stay cheap.
    m_layout.update(paragraph(), numbers, font, width);
}

int VersesPanelWatch::verseAt(qreal x, qreal y, qreal width, const QFont &font)
{
    layOut(width, font);
    const int index = m_layout.verseAt(QPointF(x, y));
    // Turns a place in the list into a verse number: in a range of verses 5 to 7, index 1 gives 6.
    // 0 stands for no verse.
    return index >= 0 && index < verses().size() ? int(verses().at(index).order()) : 0;
}

QRectF VersesPanelWatch::verseBounds(int order, qreal width, const QFont &font)
{
    layOut(width, font);
    const QList<Verse> &shown = verses();
    const auto at = std::find_if(shown.begin(), shown.end(), [order](const Verse &v) { return v.order() == order; });
    // The distance from the list's start is the index the layout knows the verse by, as the
    // numbers were passed in the same order.
    return at == shown.end() ? QRectF() : m_layout.boundsOf(int(at - shown.begin()));
}

int VersesPanelWatch::neighbourVerse(int order, int step) const
{
    const QList<Verse> &shown = verses();
    if (shown.isEmpty())
        return 0;
    const auto at = std::find_if(shown.begin(), shown.end(), [order](const Verse &v) { return v.order() == order; });
    // An order not shown, such as 0 when no verse is chosen yet, starts from the first verse
    // whatever the step.
    if (at == shown.end())
        return int(shown.first().order());
    // Steps stop at the ends: with verses 5 to 7, a step of 1 from 7 stays on 7, and a step of -3
    // from 6 gives 5.
    const qsizetype index = std::clamp<qsizetype>((at - shown.begin()) + step, 0, shown.size() - 1);
    return int(shown.at(index).order());
}

void VersesPanelWatch::toggle()
{
    // The player is unset until containerReady() has run; a call before that does nothing.
    if (m_audio)
        m_audio->toggle(m_rangeId);
}

} // namespace mirvale
