#pragma once

#include "core/container/container_element.h"
#include "features/enterpretations/presentation/models/range_card.h"
#include "features/study/data/highlight.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>

namespace mirvale {

class HighlightShelf;
class ScriptNotifier;

// The reader's highlights of one text section of a card, drawn into its HTML:
// `SectionHighlights { range: card.range; section: "explanation"; sources: [...]; colours: [...] }`.
// A long text comes as several blocks; a place is given as (block, position in the block's plain
// text), and the highlight is kept by its quote with the text around it in the whole section, so it
// is found again after the text changed.
class SectionHighlights : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    // The card's range.
    Q_PROPERTY(mirvale::RangeCard range READ range WRITE setRange NOTIFY rangeChanged FINAL)
    // "translation", "meaning" or "explanation".
    Q_PROPERTY(QString section READ section WRITE setSection NOTIFY sectionChanged FINAL)
    // The HTML of each block as the card shows it.
    Q_PROPERTY(QStringList sources READ sources WRITE setSources NOTIFY sourcesChanged FINAL)
    // The theme's highlight colours, by colour number.
    Q_PROPERTY(QList<QColor> colours READ colours WRITE setColours NOTIFY coloursChanged FINAL)
    // `sources` with the highlights drawn in.
    Q_PROPERTY(QStringList marked READ marked NOTIFY markedChanged FINAL)
    // How many of the section's highlights are found in its text.
    Q_PROPERTY(int count READ count NOTIFY markedChanged FINAL)
    // The highlight a study list row opened, when it is in this section: its block (-1 for none) and
    // how far into the block's text it starts (0 to 1).
    Q_PROPERTY(int revealBlock READ revealBlock NOTIFY markedChanged FINAL)
    Q_PROPERTY(double revealShare READ revealShare NOTIFY markedChanged FINAL)
public:
    explicit SectionHighlights(QObject *parent = nullptr);

    [[nodiscard]] RangeCard range() const { return m_range; }
    void setRange(const RangeCard &range);
    [[nodiscard]] QString section() const { return m_section; }
    void setSection(const QString &section);
    [[nodiscard]] QStringList sources() const { return m_sources; }
    void setSources(const QStringList &sources);
    [[nodiscard]] QList<QColor> colours() const { return m_colours; }
    void setColours(const QList<QColor> &colours);
    [[nodiscard]] QStringList marked() const { return m_marked; }
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] int revealBlock() const { return m_revealBlock; }
    [[nodiscard]] double revealShare() const { return m_revealShare; }

    // Highlights block[start, end) in the colour; the highlight's key, 0 when nothing was chosen.
    Q_INVOKABLE int add(int block, int start, int end, int colour);
    // The highlight at a place of a block; 0 for none.
    Q_INVOKABLE int at(int block, int position) const;
    Q_INVOKABLE int colourOf(int key) const;
    Q_INVOKABLE QString noteOf(int key) const;
    Q_INVOKABLE void setColour(int key, int colour);
    Q_INVOKABLE void setNote(int key, const QString &note);
    Q_INVOKABLE void remove(int key);
    // The opened highlight is in view: no other card moves to it.
    Q_INVOKABLE void revealed();

signals:
    void rangeChanged();
    void sectionChanged();
    void sourcesChanged();
    void coloursChanged();
    void markedChanged();

private:
    struct Found
    {
        int key = 0;
        qsizetype start = 0; // in the section's plain text
        qsizetype end = 0;
        int colour = 0;
    };
    void containerReady() override;
    void ensurePlainTexts();
    void update();
    [[nodiscard]] std::optional<Highlight::Section> sectionKind() const;

    QPointer<HighlightShelf> m_shelf;
    QPointer<ScriptNotifier> m_script;
    RangeCard m_range;
    QString m_section;
    QStringList m_sources;
    QList<QColor> m_colours;
    // Each block's plain text, and where it starts in the section's (blocks joined by "\n").
    QStringList m_plain;
    QList<qsizetype> m_blockStart;
    QString m_sectionPlain;
    bool m_plainRead = false;
    QList<Found> m_found;
    QStringList m_marked;
    int m_count = 0;
    int m_madeAtReveal = 0; // the shelf's reveal serial when this was made: one asked later is not for it
    int m_revealBlock = -1;
    double m_revealShare = 0;
};

} // namespace mirvale
