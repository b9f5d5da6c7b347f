#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <functional>

// Looking for items by objectName in a Qt Quick tree, and waiting for a window's next frame.
namespace quick_items {

enum class Visibility { Shown, Any };

// Depth first from `from` while `visit` says go on.
inline void walk(QQuickItem *from, const std::function<bool(QQuickItem *)> &visit)
{
    if (!from)
        return;
    std::function<bool(QQuickItem *)> step = [&](QQuickItem *item) {
        if (!visit(item))
            return false;
        for (QQuickItem *child : item->childItems())
            if (!step(child))
                return false;
        return true;
    };
    step(from);
}

// The range a chapter list shows on its reading line, as the list itself says; null where none is.
inline QVariant rangeInView(QQuickItem *list)
{
    QVariant range;
    QMetaObject::invokeMethod(list, "rangeInView", Q_RETURN_ARG(QVariant, range));
    return range;
}

// The first visible item under `from` (itself included) with this objectName.
inline QQuickItem *first(QQuickItem *from, const QString &name)
{
    QQuickItem *found = nullptr;
    walk(from, [&](QQuickItem *item) {
        if (item->objectName() == name && item->isVisible())
            found = item;
        return found == nullptr;
    });
    return found;
}

// Every item under `from` with this objectName, the hidden ones too when asked.
inline QList<QQuickItem *> all(QQuickItem *from, const QString &name, Visibility which = Visibility::Shown)
{
    QList<QQuickItem *> found;
    walk(from, [&](QQuickItem *item) {
        if (item->objectName() == name && (which == Visibility::Any || item->isVisible()))
            found << item;
        return true;
    });
    return found;
}

// Waits for the next frame, so that layouts changed since the last one are in place.
inline void settle(QQuickWindow *window)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    window->update();
    swapped.wait(3000);
}

} // namespace quick_items
