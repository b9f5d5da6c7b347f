/*
 * Builds what a panel shows for one range from two sources: the range's watched verses, and the
 * audio player's highlight and playing state. componentComplete finds the container, subscribes to
 * the player and starts the watch; a later range change moves the watch to the new range. The
 * displayed values are computed when read, and contentChanged tells QML to read them again.
 */
#include "features/enterpretations/presentation/components/verses_panel_model.h"

#include "core/utils/helpers.h"
#include "core/utils/invocation.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"

namespace mirvale {

VersesPanelModel::VersesPanelModel(QObject *parent)
    : QObject(parent)
{
}

// Members are destroyed before QObject's destructor drops connections, so this one is cut first
// and releasing the verses cannot signal into a half-destroyed object.
VersesPanelModel::~VersesPanelModel() { disconnect(m_versesConnection); }

QString VersesPanelModel::invocation() { return invocationText(); }

bool VersesPanelModel::showsInvocationFor(const QList<Verse> &verses)
{
    if (verses.isEmpty())
        return false;
    const Verse &first = verses.first();
    // Chapter 1 counts the invocation as its own first verse, and chapter 9 is traditionally
    // written without one.
    return first.order() == 1 && first.chapterNumber() != 1 && first.chapterNumber() != 9;
}

QString VersesPanelModel::paragraphFor(const QList<Verse> &verses, qint64 highlightedOrder, double fontPixelSize)
{
    // A font size of 20 gives "20.00" for the spans and a line height of 40.
    const QString size = QString::number(fontPixelSize, 'f', 2);
    // Lines twice the font size apart. A percentage would be taken of the Arabic font's own, much
    // taller, line spacing, so the height is fixed in pixels.
    const QString lineHeight = QString::number(qRound(2 * fontPixelSize));
    QString html = QStringLiteral("<div dir=\"rtl\" align=\"justify\" style=\"line-height:%1px; -qt-line-height-type:fixed;\">")
                       .arg(lineHeight);
    for (const Verse &verse : verses) {
        const bool highlighted = verse.order() == highlightedOrder;
        // Escaping keeps verse text from being read as markup. The arguments go into one arg call,
        // which substitutes in a single pass, so a "%1" inside a verse would stay as it is.
        html += QStringLiteral("<span style=\"font-size:%1px;%2\">%3</span>")
                    .arg(size,
                         highlighted ? QStringLiteral("background-color:#ffff00;") : QString(),
                         verse.content().toHtmlEscaped());
        html += QStringLiteral("<span style=\"font-size:%1px;\"> %2 </span>")
                    .arg(size, Helpers::convertToArabicNumbers(QString::number(verse.order())));
    }
    return html + QStringLiteral("</div>");
}

void VersesPanelModel::setRangeId(qint64 rangeId)
{
    if (rangeId == m_rangeId)
        return;
    m_rangeId = rangeId;
    emit rangeIdChanged();
    watch();
}

void VersesPanelModel::setFontPixelSize(double size)
{
    if (size == m_fontPixelSize)
        return;
    m_fontPixelSize = size;
    emit contentChanged();
}

void VersesPanelModel::componentComplete()
{
    m_complete = true;
    m_container = Container::of(this);
    if (m_container) {
        m_audio = &m_container->read(audioPlayerProvider);
        connect(m_audio, &AudioPlayerProvider::stateChanged, this, &VersesPanelModel::contentChanged);
    }
    watch();
}

void VersesPanelModel::watch()
{
    // Before completion setRangeId only stores the id, so the watch starts once, with the range
    // QML assigned and not the default 0.
    if (!m_complete || !m_container)
        return;
    // A provider kept alive elsewhere would otherwise go on signalling this panel after it moved
    // to another range.
    disconnect(m_versesConnection);
    m_verses = m_container->watch(versesProvider, m_rangeId);
    m_versesConnection =
        connect(m_verses.get(), &VersesProvider::stateChanged, this, &VersesPanelModel::contentChanged);
    emit contentChanged();
}

const QList<Verse> &VersesPanelModel::verses() const
{
    // Returned by reference, so the empty fallback has to outlive the call.
    static const QList<Verse> none;
    return m_verses ? m_verses->state().verses : none;
}

bool VersesPanelModel::showsInvocation() const { return showsInvocationFor(verses()); }

QString VersesPanelModel::paragraph() const
{
    // With no player, or while it is on another range, the order is 0, which matches no verse in a
    // range numbered from 1.
    return paragraphFor(verses(), m_audio ? m_audio->highlightedVerse(m_rangeId) : 0, m_fontPixelSize);
}

int VersesPanelModel::verseCount() const { return int(verses().size()); }

bool VersesPanelModel::playing() const { return m_audio && m_audio->isPlayingRange(m_rangeId); }

void VersesPanelModel::toggle()
{
    if (m_audio)
        m_audio->toggle(m_rangeId);
}

} // namespace mirvale
