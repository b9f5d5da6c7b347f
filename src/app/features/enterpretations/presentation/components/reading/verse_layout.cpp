/*
 * Lays out a verses paragraph in a private text document and answers where its verses lie.
 * update() has to come first: it builds the document and records each verse's character range by
 * searching for its number. verseAt() goes from a point to a character to a verse, and boundsOf()
 * goes back from a verse's range to a box through runBounds().
 */
#include "features/enterpretations/presentation/components/reading/verse_layout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace mirvale {

namespace {
constexpr QChar kNoBreakSpace(0x00A0);
} // namespace

void VerseLayout::update(const QString &html, const QStringList &numbers, const QFont &font, qreal width)
{
    // Numbers are compared by count alone, as their digits are also part of the html. If a number
    // was not found last time, the counts differ and the layout is made again.
    if (m_document && html == m_html && font == m_font && width == m_width && numbers.size() == m_starts.size())
        return;
    m_html = html;
    m_font = font;
    m_width = width;
    m_document = std::make_unique<QTextDocument>();
    m_document->setDocumentMargin(0);
    m_document->setDefaultFont(font);
    m_document->setTextWidth(width);
    m_document->setHtml(html);
    m_starts.clear();
    m_ends.clear();
    // The paragraph's characters are the document's positions: each verse ends with its number,
    // after a no-break space, and one space parts it from the next.
    const QString plain = m_document->toRawText();
    qsizetype at = 0;
    for (const QString &number : numbers) {
        const QString mark = kNoBreakSpace + number;
        const qsizetype found = plain.indexOf(mark, at);
        // Stopping here keeps the indexes of the verses found in step with numbers; the later ones
        // count as absent.
        if (found < 0)
            break;
        // For two-letter verses numbered with one digit, the first runs from 0 to 4 (two letters,
        // the no-break space, the digit). The space at 4 is skipped and the second starts at 5.
        m_starts << int(at);
        m_ends << int(found + mark.size());
        at = found + mark.size() + 1;
    }
}

int VerseLayout::verseAt(QPointF point) const
{
    if (!m_document)
        return -1;
    // An exact hit is asked for, so a point off the text gives -1 and not the nearest character.
    const int position = m_document->documentLayout()->hitTest(point, Qt::ExactHit);
    if (position < 0)
        return -1;
    for (int i = 0; i < m_starts.size(); ++i)
        if (position >= m_starts.at(i) && position < m_ends.at(i))
            return i;
    return -1;
}

QRectF VerseLayout::boundsOf(int index) const
{
    if (!m_document || index < 0 || index >= m_starts.size())
        return {};
    return runBounds(m_starts.at(index), m_ends.at(index));
}

QRectF VerseLayout::runBounds(int from, int to) const
{
    QRectF bounds;
    for (QTextBlock block = m_document->findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const QTextLayout *layout = block.layout();
        // Line coordinates are relative to their block; this offset brings them into the
        // document's.
        const QPointF origin = m_document->documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineFrom = block.position() + line.textStart();
            const int lineTo = lineFrom + line.textLength();
            // Both ranges exclude their end, so a line that merely touches the verse's edge adds
            // nothing.
            if (lineTo <= from || lineFrom >= to)
                continue;
            qreal left = line.x();
            qreal right = line.x() + line.width();
            if (lineFrom >= from && lineTo <= to) {
                // A whole line of the verse: its text, not the line's full width.
                const QRectF natural = line.naturalTextRect();
                left = natural.left();
                right = natural.right();
            } else {
                // cursorToX() wants positions within the block. In right-to-left text the later
                // position lies further left, hence the ordering of the two results below.
                const qreal a = line.cursorToX(std::max(from, lineFrom) - block.position());
                const qreal b = line.cursorToX(std::min(to, lineTo) - block.position());
                left = std::min(a, b);
                right = std::max(a, b);
            }
            bounds |= QRectF(QPointF(left, line.y()) + origin, QPointF(right, line.y() + line.height()) + origin);
        }
    }
    return bounds;
}

} // namespace mirvale
