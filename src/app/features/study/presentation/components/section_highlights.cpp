/*
 * Draws the shelf's highlights of one section into its blocks of HTML, and translates between a
 * place in a block and an offset in the section's joined plain text. The setters and the shelf's
 * stateChanged lead to update(), which rebuilds m_found and from it the marked blocks. New
 * highlights and changes go to the shelf alone and come back by its signal, so nothing here edits
 * m_found by hand. The plain texts are read late, by ensurePlainTexts(), for update() and add() to
 * share.
 */
#include "features/study/presentation/components/section_highlights.h"

#include "core/container/container.h"
#include "features/settings/presentation/providers/script_provider.h"
#include "features/study/data/text_quote_anchor.h"
#include "features/study/domain/highlight_markup.h"
#include "features/study/presentation/providers/highlights_provider.h"

namespace mirvale {

SectionHighlights::SectionHighlights(QObject *parent)
    : ContainerElement(parent)
{
}

void SectionHighlights::containerReady()
{
    m_shelf = &container()->read(highlightShelfProvider);
    m_script = &container()->read(scriptProvider);
    // Taken before the first update(), which compares it: a reveal asked before this object was
    // made matches, and one asked later raises the shelf's serial past it.
    m_madeAtReveal = m_shelf->revealSerial();
    connect(m_shelf, &HighlightShelf::stateChanged, this, &SectionHighlights::update);
    update();
}

void SectionHighlights::setRange(const RangeCard &range)
{
    if (range == m_range)
        return;
    m_range = range;
    emit rangeChanged();
    update();
}

void SectionHighlights::setSection(const QString &section)
{
    if (section == m_section)
        return;
    m_section = section;
    emit sectionChanged();
    update();
}

void SectionHighlights::setSources(const QStringList &sources)
{
    if (sources == m_sources)
        return;
    m_sources = sources;
    // Must come before update(): with the old plain texts, m_blockStart and m_plain could be
    // shorter than m_sources and their offsets would belong to other text.
    m_plainRead = false;
    emit sourcesChanged();
    update();
}

void SectionHighlights::setColours(const QList<QColor> &colours)
{
    if (colours == m_colours)
        return;
    m_colours = colours;
    emit coloursChanged();
    update();
}

void SectionHighlights::ensurePlainTexts()
{
    if (m_plainRead)
        return;
    m_plainRead = true;
    m_plain.clear();
    m_blockStart.clear();
    m_sectionPlain.clear();
    for (const QString &source : std::as_const(m_sources)) {
        // Tests the number of blocks, not the joined text, so an empty first block still gets its
        // line break. Blocks "abc" and "de" join to "abc\nde" and start at 0 and 4.
        if (!m_plain.isEmpty())
            m_sectionPlain += QLatin1Char('\n');
        m_blockStart.append(m_sectionPlain.size());
        m_plain.append(HighlightMarkup::plainText(source));
        m_sectionPlain += m_plain.last();
    }
}

std::optional<Highlight::Section> SectionHighlights::sectionKind() const { return Highlight::sectionNamed(m_section); }

void SectionHighlights::update()
{
    m_found.clear();
    const std::optional<Highlight::Section> kind = sectionKind();
    // The shelf puts its own key in each copy's id, which is why h.id becomes the key in m_found
    // below.
    const QList<Highlight> here = m_shelf && kind
        ? m_shelf->in(m_range.chapterNumber, m_range.fromVerseNumber, m_range.toVerseNumber, *kind)
        : QList<Highlight>();
    // Most sections have none: their text is not read through.
    if (!here.isEmpty()) {
        ensurePlainTexts();
        for (const Highlight &h : here) {
            if (const std::optional<qsizetype> start = HighlightShelf::locate(h, m_sectionPlain, m_script))
                m_found.append({int(h.id), *start, *start + h.quote.size(), h.colour});
        }
    }
    QStringList marked;
    if (m_found.isEmpty())
        marked = m_sources;
    // With nothing found the sources go out unchanged and this loop must not run, as the plain
    // texts may not have been read and m_blockStart may be empty.
    for (qsizetype b = 0; !m_found.isEmpty() && b < m_sources.size(); ++b) {
        QList<HighlightMarkup::Span> spans;
        const qsizetype from = m_blockStart.at(b);
        const qsizetype to = from + m_plain.at(b).size();
        // A highlight over several blocks is cut into one span for each. With blocks at 0–3 and
        // 4–6, a highlight of 1–5 gives 1–3 in the first and 0–1 in the second. A colour number
        // outside the list takes colour 0, and yellow when the list is empty.
        for (const Found &f : std::as_const(m_found))
            if (f.start < to && f.end > from)
                spans.append({std::max(f.start, from) - from, std::min(f.end, to) - from,
                              m_colours.value(f.colour, m_colours.value(0, QColor(Qt::yellow)))});
        marked.append(HighlightMarkup::marked(m_sources.at(b), spans));
    }
    int revealBlock = -1;
    double revealShare = 0;
    const int revealKey = m_shelf && m_shelf->revealSerial() == m_madeAtReveal ? m_shelf->revealKey() : 0;
    for (const Found &f : std::as_const(m_found))
        for (qsizetype b = 0; revealKey != 0 && f.key == revealKey && b < m_plain.size(); ++b) {
            const qsizetype from = m_blockStart.at(b);
            const qsizetype length = m_plain.at(b).size();
            // The block's end counts as inside it, so a highlight that starts on the joining line
            // break belongs to the block before, with a share of 1. An empty block has a share of
            // 0, which avoids dividing by its length.
            if (f.start >= from && f.start <= from + length) {
                revealBlock = int(b);
                revealShare = length > 0 ? double(f.start - from) / double(length) : 0;
                break;
            }
        }
    // m_found is already renewed here, so at() answers with the new places even when nothing
    // visible changed and no signal goes out.
    if (marked == m_marked && m_count == m_found.size() && revealBlock == m_revealBlock && revealShare == m_revealShare)
        return;
    m_marked = marked;
    m_count = int(m_found.size());
    m_revealBlock = revealBlock;
    m_revealShare = revealShare;
    emit markedChanged();
}

void SectionHighlights::revealed()
{
    if (m_shelf)
        m_shelf->revealed();
    // The shelf's revealed() sends no stateChanged, so the block and share are cleared here rather
    // than by update().
    if (m_revealBlock < 0)
        return;
    m_revealBlock = -1;
    m_revealShare = 0;
    emit markedChanged();
}

int SectionHighlights::add(int block, int start, int end, int colour)
{
    const std::optional<Highlight::Section> kind = sectionKind();
    // update() skips the reading for a section without highlights, so the first highlight made in
    // it has to ask for the plain texts itself.
    ensurePlainTexts();
    if (!m_shelf || !kind || block < 0 || block >= m_plain.size())
        return 0;
    const qsizetype length = m_plain.at(block).size();
    start = int(std::clamp<qsizetype>(start, 0, length));
    end = int(std::clamp<qsizetype>(end, 0, length));
    // A selection may be given from its end to its start. Both ends are already within the block,
    // so 9 and 4 in a block of 6 became 6 and 4, and are now 4 to 6.
    if (start > end)
        std::swap(start, end);
    // White space at either end is not part of the passage.
    while (start < end && m_plain.at(block).at(start).isSpace())
        ++start;
    // Selecting 0–4 of " ab " leaves 1–3. A selection of white space alone shrinks to nothing and
    // gives 0 below.
    while (end > start && m_plain.at(block).at(end - 1).isSpace())
        --end;
    if (start == end)
        return 0;
    const qsizetype at = m_blockStart.at(block) + start;
    const TextQuoteAnchor anchor = TextQuoteAnchor::of(m_sectionPlain, at, at + (end - start));
    Highlight h;
    h.chapterNumber = m_range.chapterNumber;
    h.fromVerse = m_range.fromVerseNumber;
    h.toVerse = m_range.toVerseNumber;
    h.section = *kind;
    h.quote = anchor.quote;
    h.prefix = anchor.prefix;
    h.suffix = anchor.suffix;
    h.start = at;
    h.colour = colour;
    // The shelf emits stateChanged during this call, so update() has redrawn the section before
    // the caller gets the key.
    return m_shelf->add(h);
}

int SectionHighlights::at(int block, int position) const
{
    if (block < 0 || block >= m_blockStart.size())
        return 0;
    // Compared with half-open ranges: for a highlight of 4–6, places 4 and 5 are in it and 6 is
    // not.
    const qsizetype place = m_blockStart.at(block) + position;
    // The last made wins where highlights overlap, as it is drawn on top.
    for (auto it = m_found.crbegin(); it != m_found.crend(); ++it)
        if (place >= it->start && place < it->end)
            return it->key;
    return 0;
}

int SectionHighlights::colourOf(int key) const
{
    const std::optional<Highlight> h = m_shelf ? m_shelf->find(key) : std::nullopt;
    // Colour 0 is a real colour, so an unknown key is told by -1.
    return h ? h->colour : -1;
}

QString SectionHighlights::noteOf(int key) const
{
    const std::optional<Highlight> h = m_shelf ? m_shelf->find(key) : std::nullopt;
    return h ? h->note : QString();
}

void SectionHighlights::setColour(int key, int colour)
{
    // The shelf's change() replaces colour and note together, so the note it holds now is passed
    // along; setNote() does the same with the colour.
    if (const std::optional<Highlight> h = m_shelf ? m_shelf->find(key) : std::nullopt)
        m_shelf->change(key, colour, h->note);
}

void SectionHighlights::setNote(int key, const QString &note)
{
    if (const std::optional<Highlight> h = m_shelf ? m_shelf->find(key) : std::nullopt)
        m_shelf->change(key, h->colour, note);
}

void SectionHighlights::remove(int key)
{
    if (m_shelf)
        m_shelf->remove(key);
}

} // namespace mirvale
