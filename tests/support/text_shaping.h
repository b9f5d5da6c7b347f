#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <algorithm>

// How the text engine sets a line, for tests of which face draws a text.
namespace text_shaping {

// The glyph runs of `text` set in `font` on one line.
inline QList<QGlyphRun> shapeLine(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

// Whether the quotes and brackets of `font` are as wide as its Chinese characters.
inline bool fullWidthPunctuation(const QRawFont &font)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUtf8("节（“”）"));
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    return std::all_of(advances.begin(), advances.end(),
                       [&](const QPointF &advance) { return advance.x() == advances.first().x(); });
}

} // namespace text_shaping
