/*
 * Finds a query in a text and wraps the hits in coloured spans. spans() searches normalised copies
 * of the text and maps each hit back to source positions; marked() then cuts the source at those
 * positions and joins the pieces with the span tags. plainToHtml escapes each piece, whereas
 * markHtml splits its input into markup, copied as it is, and runs of text, which are searched one
 * by one. Spans are UTF-16 offsets into the string that was searched, so they must be moved before
 * they are used on converted text.
 */
#include "core/utils/search_highlight.h"

#include "core/utils/search_text.h"

#include <algorithm>

namespace mirvale {

namespace {
using Span = std::pair<qsizetype, qsizetype>;

QString opening()
{
    return QStringLiteral("<span style=\"background-color:%1;\">").arg(QLatin1String(SearchHighlight::kColor));
}

// The escaped pieces of `text` with the spans marked; `escape` turns a piece into HTML.
template<class Escape>
QString marked(const QString &text, const QList<Span> &spans, Escape escape)
{
    // The spans must be ascending and must not overlap, as spans() returns them: a start before
    // `at` would give mid() a negative length, which means the whole rest of the text. Escaping
    // works piece by piece because it changes lengths, and the offsets count unescaped units.
    QString out;
    qsizetype at = 0;
    for (const auto &[start, end] : spans) {
        out += escape(text.mid(at, start - at));
        out += opening() + escape(text.mid(start, end - start)) + QStringLiteral("</span>");
        at = end;
    }
    return out + escape(text.mid(at));
}

// Extends a span over the characters after it that the search leaves out (vowels and other marks).
qsizetype extendOverMarks(QStringView text, qsizetype end)
{
    while (end < text.size()) {
        char32_t c = text[end].unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && end + 1 < text.size()) {
            c = QChar::surrogateToUcs4(text[end], text[end + 1]);
            width = 2;
        }
        // The small alef counts as a mark here, so it is coloured together with the letter before
        // it.
        if (SearchText::normalizeCharacter(c, SearchText::SmallAlef::Dropped) != 0)
            break;
        end += width;
    }
    return end;
}

// Where the tag or character reference at `at` ends (one past it); -1 when text starts there.
qsizetype markupEnd(const QString &html, qsizetype at)
{
    // An unclosed "<" makes the whole rest of the fragment markup, so nothing after it is marked
    // or converted.
    if (html[at] == QLatin1Char('<')) {
        const qsizetype close = html.indexOf(QLatin1Char('>'), at);
        return close < 0 ? html.size() : close + 1;
    }
    if (html[at] == QLatin1Char('&')) {
        const qsizetype close = html.indexOf(QLatin1Char(';'), at);
        // For "&amp;" at 0 the ";" is at 4 and the result is 5. A bare "&", as in "a & b;", fails
        // on the space and counts as text.
        const bool reference = close > at + 1 && close - at <= 10
            && std::all_of(html.begin() + at + 1, html.begin() + close,
                           [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('#'); });
        return reference ? close + 1 : -1;
    }
    return -1;
}
} // namespace

QList<Span> SearchHighlight::spans(QStringView text, const QString &query)
{
    QList<Span> found;
    const QStringList needles = SearchText::needles(query);
    // The text is searched with the small alef as a letter and again without it, so either
    // spelling of a word is found; hits found in both passes are merged below.
    for (SearchText::SmallAlef form : {SearchText::SmallAlef::AsAlef, SearchText::SmallAlef::Dropped}) {
        const SearchText::Mapped mapped = SearchText::normalizeMapped(text, form);
        for (const QString &needle : needles) {
            // An empty needle would be found at every position and has no last unit to take an end
            // from.
            if (needle.isEmpty())
                continue;
            // Stepping by one unit also finds overlapping hits: "aa" in "aaaa" gives [0, 2), [1,
            // 3) and [2, 4), which merge into [0, 4).
            for (qsizetype at = mapped.text.indexOf(needle); at >= 0; at = mapped.text.indexOf(needle, at + 1))
                found.append({mapped.start[at], extendOverMarks(text, mapped.end[at + needle.size() - 1])});
        }
    }
    std::sort(found.begin(), found.end());
    QList<Span> merged;
    for (const Span &span : found) {
        // The sort puts starts in order, so comparing with the last merged span is enough; spans
        // that merely touch are joined too.
        if (!merged.isEmpty() && span.first <= merged.last().second)
            merged.last().second = std::max(merged.last().second, span.second);
        else
            merged.append(span);
    }
    return merged;
}

QString SearchHighlight::plainToHtml(const QString &text, const QString &query)
{
    return marked(text, spans(text, query), [](const QString &piece) { return piece.toHtmlEscaped(); });
}

QString SearchHighlight::markHtml(const QString &html, const QString &query, ChineseDisplay display)
{
    // Without anything to look for, only the conversion of the script is left to do.
    if (SearchText::needles(query).join(QString()).isEmpty())
        return ChineseScript::convertHtml(html, display);
    QString out;
    qsizetype at = 0;
    while (at < html.size()) {
        if (const qsizetype markup = markupEnd(html, at); markup >= 0) {
            out += html.mid(at, markup - at);
            at = markup;
            continue;
        }
        // The unit at `at` is known to be text, so each run holds at least one unit and the loop
        // moves on.
        qsizetype end = at + 1;
        while (end < html.size() && markupEnd(html, end) < 0)
            ++end;
        const QString run = html.mid(at, end - at);
        const QList<Span> found = spans(run, query);
        // The run is already HTML, so its pieces go out unchanged; escaping them would show a
        // stray "&" twice encoded.
        if (display == ChineseDisplay::Simplified) {
            out += marked(run, found, [](const QString &piece) { return piece; });
        } else {
            // Matching uses the stored run, and the offsets carry both ends over to the converted
            // one. They have an entry one past the end, so a match that closes the run can be
            // looked up as well.
            const ChineseScript::Converted shown = ChineseScript::convertMapped(run, display);
            QList<Span> moved;
            for (const auto &[start, spanEnd] : found)
                moved.append({shown.offsets[start], shown.offsets[spanEnd]});
            out += marked(shown.text, moved, [](const QString &piece) { return piece; });
        }
        at = end;
    }
    return out;
}

} // namespace mirvale
