/*
 * Keeps a passage as its exact words plus nearby context, and finds it again after the text has
 * changed around it. The context only ranks exact occurrences of the quote, so a quote whose own
 * words changed is not found.
 */
#include "features/study/data/text_quote_anchor.h"

#include <algorithm>

namespace mirvale {

TextQuoteAnchor TextQuoteAnchor::of(const QString &text, qsizetype start, qsizetype end)
{
    start = std::clamp<qsizetype>(start, 0, text.size());
    // A reversed range gives an empty quote, which locate never finds.
    end = std::clamp<qsizetype>(end, start, text.size());
    const qsizetype before = std::max<qsizetype>(0, start - kContextLength);
    return {text.mid(start, end - start), text.mid(before, start - before), text.mid(end, kContextLength)};
}

namespace {

// How many characters the text just before `at` shares with the end of `context`.
qsizetype sharedBefore(const QString &text, qsizetype at, const QString &context)
{
    qsizetype n = 0;
    while (n < context.size() && n < at && text.at(at - 1 - n) == context.at(context.size() - 1 - n))
        ++n;
    return n;
}

// How many characters the text from `at` shares with the start of `context`.
qsizetype sharedAfter(const QString &text, qsizetype at, const QString &context)
{
    qsizetype n = 0;
    while (n < context.size() && at + n < text.size() && text.at(at + n) == context.at(n))
        ++n;
    return n;
}

} // namespace

std::optional<qsizetype> TextQuoteAnchor::locate(const QString &text, qsizetype hint) const
{
    if (quote.isEmpty())
        return std::nullopt;
    std::optional<qsizetype> best;
    qsizetype bestScore = -1;
    // Advancing by one keeps overlapping matches: "aa" in "aaa" is tried at 0 and 1.
    for (qsizetype at = text.indexOf(quote); at >= 0; at = text.indexOf(quote, at + 1)) {
        const qsizetype score = sharedBefore(text, at, prefix) + sharedAfter(text, at + quote.size(), suffix);
        // Scores start at 0, above the initial -1, so best is set before it is dereferenced. With
        // equal scores at 10 and 40 and hint 35, 40 wins.
        if (score > bestScore || (score == bestScore && std::abs(at - hint) < std::abs(*best - hint))) {
            best = at;
            bestScore = score;
        }
    }
    return best;
}

} // namespace mirvale
