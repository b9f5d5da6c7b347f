#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace mirvale {

// Draws the reader's highlights into a card text's HTML. Places are counted in the text's plain form
// as the rich text renderer lays it out (QTextDocument positions: a paragraph or line break is one
// character), which is where a selection in the text starts and ends.
class HighlightMarkup
{
public:
    HighlightMarkup() = delete;

    struct Span
    {
        qsizetype start = 0;
        qsizetype end = 0;
        QColor colour;
        bool operator==(const Span &) const = default;
    };

    // The text as the renderer has it: breaks as "\n", no-break spaces as spaces.
    [[nodiscard]] static QString plainText(const QString &html);

    // A section shown as several blocks, as one plain text: the blocks' joined by "\n".
    [[nodiscard]] static QString plainText(const QStringList &blocks);

    // `html` with each span's characters set on its colour. Marks never hold a tag, so the markup
    // around them (links, lists, blocks) stays as it was; where spans overlap, the later one wins.
    [[nodiscard]] static QString marked(const QString &html, const QList<Span> &spans);
};

} // namespace mirvale
