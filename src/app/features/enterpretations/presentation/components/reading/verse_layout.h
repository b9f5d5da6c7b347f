#pragma once

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextDocument>

#include <memory>

namespace mirvale {

// Where each verse of a verses paragraph lies, laid out as the panel's Text lays out the same rich
// text (the document without margin, at the Text's width and font). Each verse runs from its first
// letter to its number; verses are told apart by their numbers, so the text itself may be anything.
class VerseLayout
{
public:
    VerseLayout() = default;

    // Lays out html; numbers[i] is the shown number (Arabic-Indic digits) of the i-th verse.
    void update(const QString &html, const QStringList &numbers, const QFont &font, qreal width);

    // The index of the verse at point (in the paragraph's coordinates), or -1.
    [[nodiscard]] int verseAt(QPointF point) const;
    // The box around the verse's text and number, over all its lines; empty for no such verse.
    [[nodiscard]] QRectF boundsOf(int index) const;
    [[nodiscard]] int verseCount() const { return int(m_starts.size()); }

private:
    [[nodiscard]] QRectF runBounds(int from, int to) const;

    std::unique_ptr<QTextDocument> m_document;
    QString m_html;
    QFont m_font;
    qreal m_width = -1;
    QList<int> m_starts; // the first character of each verse
    QList<int> m_ends;   // one past each verse's number
};

} // namespace mirvale
