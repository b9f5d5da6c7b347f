#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

namespace mirvale {

// Scrolling a resizable sheet's content first resizes its panel, as dragging its header does: a
// scroll down grows the panel to its largest extent before the content moves, a scroll up brings the
// content back to its top before the panel shrinks to its smallest.
class PanelScroll : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    struct Position
    {
        qreal fraction = 0; // the panel's share of the available height
        qreal contentY = 0; // how far the content is scrolled
        bool operator==(const Position &) const = default;
    };

    // `delta` pixels of scrolling (positive: down) from `from`; `height` is the available height,
    // `maxContentY` how far the content can scroll.
    [[nodiscard]] static Position scrolled(Position from, qreal delta, qreal height, qreal maxContentY,
                                           qreal minFraction, qreal maxFraction);

    // The same for QML: a map with "fraction" and "contentY".
    Q_INVOKABLE QVariantMap scroll(qreal fraction, qreal contentY, qreal delta, qreal height, qreal maxContentY,
                                   qreal minFraction, qreal maxFraction) const;
};

} // namespace mirvale
