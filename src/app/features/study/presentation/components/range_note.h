#pragma once

#include "core/container/container_element.h"
#include "features/enterpretations/presentation/models/range_card.h"

#include <QPointer>
#include <QQmlEngine>

namespace mirvale {

class NoteShelf;

// One range's note for its card, kept in step with the shelf: `RangeNote { range: card.range }`.
class RangeNote : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    // The card's range.
    Q_PROPERTY(mirvale::RangeCard range READ range WRITE setRange NOTIFY rangeChanged FINAL)
    Q_PROPERTY(QString text READ text NOTIFY textChanged FINAL)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT FINAL)
public:
    explicit RangeNote(QObject *parent = nullptr);

    [[nodiscard]] RangeCard range() const { return m_range; }
    void setRange(const RangeCard &range);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] static int maxLength();

    // The note as typed so far; kept a moment after the typing stops.
    Q_INVOKABLE void edit(const QString &text);
    // The editor is left: what was typed is kept now.
    Q_INVOKABLE void finish();
    // Deletes the note; its toast can put it back.
    Q_INVOKABLE void remove();

signals:
    void rangeChanged();
    void textChanged();
    // The reader asked for this range's editor by key.
    void openRequested();

private:
    void containerReady() override;
    void update();

    QPointer<NoteShelf> m_shelf;
    RangeCard m_range;
    QString m_text;
};

} // namespace mirvale
