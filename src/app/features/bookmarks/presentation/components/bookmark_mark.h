#pragma once

#include "core/container/container_element.h"
#include "features/enterpretations/presentation/models/range_card.h"
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace mirvale {

class BookmarkShelf;

// Whether one range holds a bookmark, kept in step with the shelf, for the card's bookmark button:
// `BookmarkMark { range: card.range }`.
class BookmarkMark : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    // The card's range.
    Q_PROPERTY(mirvale::RangeCard range READ range WRITE setRange NOTIFY rangeChanged FINAL)
    Q_PROPERTY(bool bookmarked READ bookmarked NOTIFY bookmarkedChanged FINAL)
public:
    explicit BookmarkMark(QObject *parent = nullptr);

    [[nodiscard]] RangeCard range() const { return m_range; }
    void setRange(const RangeCard &range);
    [[nodiscard]] bool bookmarked() const { return m_bookmarked; }

    Q_INVOKABLE void toggle();

signals:
    void rangeChanged();
    void bookmarkedChanged();

private:
    void containerReady() override;
    void update();

    QPointer<BookmarkShelf> m_shelf;
    RangeCard m_range;
    bool m_bookmarked = false;
};

} // namespace mirvale
