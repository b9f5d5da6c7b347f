/*
 * Folds a range and the shelf's list in memory into one flag. A new range or the shelf's
 * stateChanged runs update(), which signals only when the flag flips; toggle() changes nothing
 * here itself and waits for that signal.
 */
#include "features/bookmarks/presentation/components/bookmark_mark.h"

#include "core/container/container.h"
#include "features/bookmarks/presentation/providers/bookmarks_provider.h"

namespace mirvale {

BookmarkMark::BookmarkMark(QObject *parent)
    : ContainerElement(parent)
{
}

void BookmarkMark::containerReady()
{
    m_shelf = &container()->read(bookmarkShelfProvider);
    connect(m_shelf, &BookmarkShelf::stateChanged, this, &BookmarkMark::update);
    update();
}

void BookmarkMark::setRange(const RangeCard &range)
{
    if (range == m_range)
        return;
    m_range = range;
    emit rangeChanged();
    update();
}

void BookmarkMark::update()
{
    // Without a shelf, before containerReady() for instance, the flag is false.
    const bool now = m_shelf && m_shelf->holds(m_range.chapterNumber, m_range.fromVerseNumber, m_range.toVerseNumber);
    if (now == m_bookmarked)
        return;
    m_bookmarked = now;
    emit bookmarkedChanged();
}

void BookmarkMark::toggle()
{
    if (m_shelf)
        m_shelf->toggle(m_range);
}

} // namespace mirvale
