/*
 * Shows one range's note by copying its text from the shared shelf, and hands edits back to that
 * shelf. A new range and the shelf's stateChanged both lead to update(); edit() leaves m_text
 * alone, so typed text appears only when update() next reads it.
 */
#include "features/study/presentation/components/range_note.h"

#include "core/container/container.h"
#include "features/study/presentation/providers/notes_provider.h"

namespace mirvale {

RangeNote::RangeNote(QObject *parent)
    : ContainerElement(parent)
{
}

int RangeNote::maxLength() { return NoteShelf::kMaxLength; }

void RangeNote::containerReady()
{
    m_shelf = &container()->read(noteShelfProvider);
    connect(m_shelf, &NoteShelf::stateChanged, this, &RangeNote::update);
    connect(m_shelf, &NoteShelf::editorRequested, this, [this](qint64 chapter, qint64 verse) {
        // A verse inside the range is enough: for 2:5–7 a request for 2:6 opens the editor, one
        // for 2:8 does not.
        if (m_range.chapterNumber == chapter && m_range.fromVerseNumber <= verse && m_range.toVerseNumber >= verse)
            emit openRequested();
    });
    update();
}

void RangeNote::setRange(const RangeCard &range)
{
    if (range == m_range)
        return;
    m_range = range;
    emit rangeChanged();
    update();
}

void RangeNote::update()
{
    // setRange() can run before containerReady(); the text is then empty.
    const QString now =
        m_shelf ? m_shelf->textIn(m_range.chapterNumber, m_range.fromVerseNumber, m_range.toVerseNumber) : QString();
    if (now == m_text)
        return;
    m_text = now;
    emit textChanged();
}

void RangeNote::edit(const QString &text)
{
    if (m_shelf)
        m_shelf->edit(m_range.chapterNumber, m_range.fromVerseNumber, m_range.toVerseNumber, text);
}

void RangeNote::finish()
{
    if (m_shelf)
        m_shelf->leave();
}

void RangeNote::remove()
{
    if (m_shelf)
        m_shelf->remove(m_range.chapterNumber, m_range.fromVerseNumber, m_range.toVerseNumber);
}

} // namespace mirvale
