/*
 * Cuts a note to its limit by removing the overflow span that TextLimit reports and putting the
 * cursor where that span began.
 */
#include "features/enterpretations/presentation/components/note/note_cut.h"

#include "core/utils/text_limit.h"

namespace mirvale {

NoteCut NoteCut::of(const QString &text, int cursor, int max)
{
    const TextLimit::Cut cut = TextLimit::overflow(text, cursor, max);
    if (cut.isEmpty())
        return {text, cursor};
    QString fitting = text;
    fitting.remove(cut.start, cut.end - cut.start);
    return {std::move(fitting), int(cut.start)};
}

} // namespace mirvale
