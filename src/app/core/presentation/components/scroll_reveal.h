#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

namespace mirvale {

// Bringing an item into sight inside the list or page that scrolls it: `ScrollReveal.scrollerOf(item)`
// finds that Flickable, `ScrollReveal.contentYShowing(...)` says where its view goes.
class ScrollReveal : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The nearest Flickable (a ListView, a Flickable page) holding the item; null for none.
    Q_INVOKABLE static QQuickItem *scrollerOf(QQuickItem *item);
    // The view's new contentY that shows [itemTop, itemTop + itemHeight] (in content coordinates)
    // with `margin` around it, moving as little as it can; an item taller than the view shows its
    // top. Never past either end (the geometry is a Flickable's).
    Q_INVOKABLE static double contentYShowing(double contentY, double height, double itemTop, double itemHeight,
                                              double margin, double originY, double contentHeight, double topMargin,
                                              double bottomMargin);
    // The view's new contentY for an item to be found in it: where it is when it is whole in view
    // (with `margin` around it), else with its top `share` of the way down the view. Never past either end.
    Q_INVOKABLE static double contentYPlacing(double contentY, double height, double itemTop, double itemHeight,
                                              double margin, double share, double originY, double contentHeight,
                                              double topMargin, double bottomMargin);
};

} // namespace mirvale
