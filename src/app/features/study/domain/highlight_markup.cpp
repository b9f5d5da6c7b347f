#include "features/study/domain/highlight_markup.h"

#include <QTextDocument>

namespace mirvale {

QString HighlightMarkup::plainText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QString HighlightMarkup::plainText(const QStringList &blocks)
{
    QStringList plain;
    plain.reserve(blocks.size());
    for (const QString &block : blocks)
        plain << plainText(block);
    return plain.join(QLatin1Char('\n'));
}

namespace {

bool isHtmlSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
}

// The character an entity at `at` ("&amp;", "&#20320;") stands for, and where it ends; a lone '&'
// stands for itself.
QChar entityAt(const QString &html, qsizetype at, qsizetype *end)
{
    const qsizetype semicolon = html.indexOf(QLatin1Char(';'), at);
    if (semicolon < 0 || semicolon - at > 10) {
        *end = at + 1;
        return QLatin1Char('&');
    }
    QTextDocument one;
    one.setHtml(html.mid(at, semicolon - at + 1));
    const QString decoded = one.toPlainText();
    *end = semicolon + 1;
    return decoded.size() == 1 ? decoded.at(0) : QLatin1Char('&');
}

} // namespace

QString HighlightMarkup::marked(const QString &html, const QList<Span> &spans)
{
    if (spans.isEmpty())
        return html;
    const QString plain = plainText(html);
    QList<int> colourAt(plain.size(), -1);
    for (qsizetype i = 0; i < spans.size(); ++i)
        for (qsizetype p = std::max<qsizetype>(0, spans[i].start); p < std::min(spans[i].end, plain.size()); ++p)
            colourAt[p] = int(i);

    QString out;
    out.reserve(html.size() + spans.size() * 64);
    qsizetype p = 0; // the next place in the plain text not yet matched
    int open = -1;   // the span whose mark is open
    const auto setMark = [&](int span) {
        if (span == open)
            return;
        if (open >= 0)
            out += QLatin1String("</span>");
        if (span >= 0)
            out += QStringLiteral("<span style=\"background-color:%1\">").arg(spans[span].colour.name());
        open = span;
    };
    for (qsizetype i = 0; i < html.size();) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<')) {
            setMark(-1);
            const qsizetype close = html.indexOf(QLatin1Char('>'), i);
            const qsizetype end = close < 0 ? html.size() : close + 1;
            out += QStringView(html).mid(i, end - i);
            i = end;
            continue;
        }
        qsizetype next = i + 1;
        const QChar shown = c == QLatin1Char('&') ? entityAt(html, i, &next) : c;
        // Where the character stands in the plain text: the breaks that blocks and <br> make are
        // passed over, and white space the renderer folds away stands nowhere.
        qsizetype at = -1;
        if (isHtmlSpace(shown)) {
            if (p < plain.size() && plain.at(p) == QLatin1Char(' '))
                at = p;
        } else {
            const QChar want = shown == QChar::Nbsp ? QLatin1Char(' ') : shown;
            for (qsizetype q = p; q < plain.size() && q < p + 8; ++q)
                if (plain.at(q) == want) {
                    at = q;
                    break;
                }
        }
        if (at >= 0)
            p = at + 1;
        setMark(at >= 0 ? colourAt[at] : (isHtmlSpace(shown) ? open : -1));
        out += QStringView(html).mid(i, next - i);
        i = next;
    }
    setMark(-1);
    return out;
}

} // namespace mirvale
