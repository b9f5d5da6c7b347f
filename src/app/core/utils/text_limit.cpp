/*
 * Cuts text to a length cap, either from the end or just before the cursor, without splitting a
 * surrogate pair.
 */
#include "core/utils/text_limit.h"

#include <algorithm>

namespace mirvale {

QString TextLimit::capped(const QString &text, qsizetype max)
{
    if (text.size() <= max)
        return text;
    qsizetype keep = std::max<qsizetype>(max, 0);
    if (keep > 0 && text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep);
}

TextLimit::Cut TextLimit::overflow(const QString &text, qsizetype cursor, qsizetype max)
{
    const qsizetype excess = text.size() - std::max<qsizetype>(max, 0);
    if (excess <= 0)
        return {};
    // With 12 units and a cap of 10, a cursor at 5 removes [3, 5). A cursor at 1 is raised to 2,
    // so [0, 2) goes and the cut stays inside the text.
    const qsizetype end = std::clamp<qsizetype>(cursor, excess, text.size());
    qsizetype start = end - excess;
    // Keep pairs whole: take the other half of a pair cut at either edge as well.
    if (start > 0 && text.at(start - 1).isHighSurrogate() && text.at(start).isLowSurrogate())
        --start;
    qsizetype stop = end;
    if (stop < text.size() && stop > start && text.at(stop - 1).isHighSurrogate() && text.at(stop).isLowSurrogate())
        ++stop;
    return {start, stop};
}

} // namespace mirvale
