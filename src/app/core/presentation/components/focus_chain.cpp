#include "core/presentation/components/focus_chain.h"

#include <QQuickWindow>
#include <QSet>

namespace mirvale {

bool FocusChain::holds(const QQuickItem *scope, const QQuickItem *item)
{
    for (; scope && item; item = item->parentItem())
        if (item == scope)
            return true;
    return false;
}

QQuickItem *FocusChain::nextWithin(QQuickItem *scope, QQuickItem *from, bool forward)
{
    if (!scope)
        return nullptr;
    QQuickItem *start = from && holds(scope, from) ? from : scope;
    QSet<QQuickItem *> seen;
    for (QQuickItem *item = start->nextItemInFocusChain(forward); item && !seen.contains(item);
         item = item->nextItemInFocusChain(forward)) {
        seen.insert(item);
        if (item != scope && holds(scope, item))
            return item;
    }
    return nullptr;
}

bool FocusChain::moveWithin(QQuickItem *scope, QQuickItem *from, bool forward)
{
    QQuickItem *next = nextWithin(scope, from, forward);
    if (!next)
        return false;
    next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void FocusChain::returnInside(QQuickItem *scope, QQuickItem *last, QQuickItem *now)
{
    // A pop-up opened over the sheet (a file dialog, a menu) takes the focus while it is open.
    for (QQuickItem *item = now; item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem"))
            return;
    }
    // Tab from an item outside the chain (a sheet's own root) starts the chain from the window's top.
    QQuickItem *top = now && now->window() ? now->window()->contentItem() : nullptr;
    const auto after = [now](QQuickItem *item, bool forward) {
        return item && now && item->nextItemInFocusChain(forward) == now;
    };
    const bool forwards = !last || after(last, true) || after(top, true);
    const bool backwards = !forwards && (after(last, false) || after(top, false));
    if (forwards || backwards)
        (void)moveWithin(scope, last, forwards);
    else // taken by something else than Tab: given back
        last->forceActiveFocus();
}

} // namespace mirvale
