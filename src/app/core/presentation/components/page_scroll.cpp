/*
 * Turns a keyboard action and a Flickable's geometry into the contentY to scroll to, clamped to
 * the reachable range.
 */
#include "core/presentation/components/page_scroll.h"

#include <algorithm>

namespace mirvale {

double PageScroll::target(const QString &action, double contentY, double originY, double contentHeight, double height,
                          double topMargin, double bottomMargin)
{
    const double top = originY - topMargin;
    // Content shorter than the view would put the end above the top; max keeps top <= end, which
    // std::clamp requires.
    const double end = std::max(top, originY + contentHeight + bottomMargin - height);
    // A view 800 high pages by 740; one under 120 still moves a full line.
    const double page = std::max(kLine, height - kLine);
    double to = contentY;
    if (action == QLatin1String("lineUp"))
        to = contentY - kLine;
    else if (action == QLatin1String("lineDown"))
        to = contentY + kLine;
    else if (action == QLatin1String("pageUp"))
        to = contentY - page;
    else if (action == QLatin1String("pageDown"))
        to = contentY + page;
    else if (action == QLatin1String("top"))
        to = top;
    else if (action == QLatin1String("bottom"))
        to = end;
    return std::clamp(to, top, end);
}

} // namespace mirvale
