#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>

namespace mirvale {

// Tab and Shift+Tab kept inside a sheet or dialog: the next item of the window's focus chain that
// lies within it, going round from its last control to its first.
class FocusChain : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The control after (or before) `from` within `scope`; `from` itself when `scope` holds no other,
    // null when it holds none.
    Q_INVOKABLE static QQuickItem *nextWithin(QQuickItem *scope, QQuickItem *from, bool forward);
    // Whether `item` lies within `scope` (or is it).
    Q_INVOKABLE static bool holds(const QQuickItem *scope, const QQuickItem *item);
    // The focus went from `last` (within `scope`) to `now` (outside it): moved on by Tab or Shift+Tab,
    // it goes round to the control after or before `last` within `scope`; taken otherwise, it goes
    // back to `last`.
    Q_INVOKABLE static void returnInside(QQuickItem *scope, QQuickItem *last, QQuickItem *now);
    // Moves the focus there; whether it moved.
    Q_INVOKABLE static bool moveWithin(QQuickItem *scope, QQuickItem *from, bool forward);
};

} // namespace mirvale
