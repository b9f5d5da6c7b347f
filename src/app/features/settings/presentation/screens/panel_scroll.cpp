#include "features/settings/presentation/screens/panel_scroll.h"

#include <algorithm>

namespace mirvale {

PanelScroll::Position PanelScroll::scrolled(Position from, qreal delta, qreal height, qreal maxContentY,
                                            qreal minFraction, qreal maxFraction)
{
    Position to = from;
    if (height <= 0)
        return to;
    const qreal topY = std::max<qreal>(0, maxContentY);
    if (delta > 0) {
        // Down: the panel grows first, what is left scrolls the content.
        const qreal grow = std::clamp(maxFraction - from.fraction, qreal(0), delta / height);
        to.fraction = from.fraction + grow;
        to.contentY = std::clamp(from.contentY + delta - grow * height, qreal(0), topY);
    } else if (delta < 0) {
        // Up: the content goes back to its top first, what is left shrinks the panel.
        const qreal back = std::min(from.contentY, -delta);
        to.contentY = std::clamp(from.contentY - back, qreal(0), topY);
        const qreal shrink = (-delta - back) / height;
        to.fraction = std::max(minFraction, std::min(from.fraction, from.fraction - shrink));
    }
    return to;
}

QVariantMap PanelScroll::scroll(qreal fraction, qreal contentY, qreal delta, qreal height, qreal maxContentY,
                                qreal minFraction, qreal maxFraction) const
{
    const Position to = scrolled({fraction, contentY}, delta, height, maxContentY, minFraction, maxFraction);
    return {{QStringLiteral("fraction"), to.fraction}, {QStringLiteral("contentY"), to.contentY}};
}

} // namespace mirvale
