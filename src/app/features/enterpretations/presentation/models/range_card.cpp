/*
 * Turns a range into the display data of its card. The subject comes from the stored line or,
 * failing that, from the verse span. Each commentary text has its escape sequences replaced and
 * then becomes both one justified whole and a list of blocks cut at paragraph or line ends. Script
 * conversion of the sections comes last, on the finished HTML, so the cuts are found in the
 * unconverted text.
 */
#include "features/enterpretations/presentation/models/range_card.h"

#include "core/utils/helpers.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <QRegularExpression>
#include <QSet>

namespace mirvale {

namespace {
const QString kBreak = QStringLiteral("<br />");
} // namespace

QString RangeCard::subjectText(const Range &range)
{
    return subjectText(range.hasTranslation() ? range.translation().subject() : std::nullopt, range);
}

QString RangeCard::subjectText(const std::optional<QString> &subject, const Range &range)
{
    if (subject) {
        // Upper-casing comes first, so the tag removal sees tags in capitals too. The trimmed copy
        // serves only for the emptiness test; the text is returned with its outer spaces.
        QString text = Helpers::removeHtmlTags(subject->toUpper());
        if (!text.trimmed().isEmpty())
            return text;
    }
    return QStringLiteral("%1:%2-%3")
        .arg(range.chapterNumber())
        .arg(range.fromVerseNumber())
        .arg(range.toVerseNumber());
}

namespace {
QString withBreaks(const QString &stored)
{
    QString text = stored;
    // The order matters. The pair goes first, since replacing \r and \n separately would make two
    // breaks of one, and the remaining backslashes go last, since they mark the sequences. A
    // stored a\r\nb becomes a<br />b.
    text.replace(QLatin1String("\\r\\n"), kBreak);
    text.replace(QLatin1String("\\r"), kBreak);
    text.replace(QLatin1String("\\n"), kBreak);
    text.remove(QLatin1Char('\\'));
    return text;
}

QString justified(const QString &text)
{
    return QStringLiteral("<div style='text-align:justify'>") + text + QStringLiteral("</div>");
}
} // namespace

QString RangeCard::sectionHtml(const QString &stored) { return justified(withBreaks(stored)); }

QList<RangeCard::Block> RangeCard::sectionBlocks(const QString &stored)
{
    const QString text = withBreaks(stored);
    if (text.size() <= kBlockChars)
        return {{justified(text), 0}};
    // Tags that hold blocks of their own: no cut inside them.
    static const QSet<QString> containers{QStringLiteral("div"),   QStringLiteral("ul"),         QStringLiteral("ol"),
                                          QStringLiteral("table"), QStringLiteral("blockquote"), QStringLiteral("pre"),
                                          QStringLiteral("p")};
    // Group 1 is the slash of a closing tag and group 2 the tag name, which is lower-cased below
    // so that P and p match alike.
    static const QRegularExpression tag(QStringLiteral("<(/?)([a-zA-Z0-9]+)[^>]*>"));
    QList<Block> blocks;
    qsizetype start = 0;
    qreal gap = 0;
    int depth = 0;
    for (QRegularExpressionMatchIterator it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2).toLower();
        const bool closing = !m.captured(1).isEmpty();
        const bool selfClosing = m.captured(0).endsWith(QLatin1String("/>"));
        // Counts the open containers. The floor of 0 keeps a stray closing tag from making the
        // depth negative, which would block later cuts. A closing p is counted before the test
        // below, so the end of an outermost paragraph is already at depth 0.
        if (containers.contains(name) && !selfClosing)
            depth = std::max(0, depth + (closing ? -1 : 1));
        const bool paragraphEnd = closing && name == QLatin1String("p");
        const bool lineBreak = name == QLatin1String("br");
        // A paragraph ends its block; a line break is left out, as the next block starts a line anyway.
        const qsizetype end = paragraphEnd ? m.capturedEnd() : m.capturedStart();
        // A cut needs depth 0, a paragraph end or line break, enough text since the last cut, and
        // something left after the tag, or the last block would be empty. With paragraphs ending
        // at 1500 and 2600, the first is passed over as shorter than 2000 and the first block runs
        // to 2600.
        if (depth != 0 || !(paragraphEnd || lineBreak) || end - start < kBlockChars || m.capturedEnd() >= text.size())
            continue;
        // The gap used here was set by the previous cut; the first block has 0.
        blocks.append({justified(text.mid(start, end - start)), gap});
        // A paragraph that follows a paragraph keeps its spacing; a line has none above it.
        gap = paragraphEnd ? kParagraphGap : 0;
        start = m.capturedEnd();
    }
    // The rest after the last cut, which may be shorter than kBlockChars. A text with no usable
    // cut ends up here whole.
    blocks.append({justified(text.mid(start)), gap});
    return blocks;
}

QList<RangeCard::Section> RangeCard::sectionsOf(const Range &range)
{
    QList<Section> result;
    if (!range.hasTranslation())
        return result;
    const RangeTranslation &t = range.translation();
    const auto section = [](QString title, const QString &stored, const char *kind) {
        return Section{std::move(title), sectionHtml(stored), sectionBlocks(stored), QString::fromLatin1(kind)};
    };
    if (t.translation())
        result.append(section(QString::fromUtf8(kTranslationTitle), *t.translation(), "translation"));
    if (t.explanation())
        result.append(section(QString::fromUtf8(kExplanationTitle), *t.explanation(), "explanation"));
    if (t.meaning())
        result.append(section(QString(), *t.meaning(), "meaning"));
    return result;
}

QString RangeCard::siteBaseAddress(const QString &productSite)
{
    // Trailing slashes are removed because shareText appends a path that begins with one.
    QString site = productSite.trimmed();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site.contains(QLatin1String("://")) ? site : QStringLiteral("https://") + site;
}

QString RangeCard::shareText(const QString &translatedPrefix, const QString &productSite, qint64 rangeId)
{
    return translatedPrefix + QStringLiteral("\r\n") + siteBaseAddress(productSite) + QStringLiteral("/app/range/")
        + QString::number(rangeId);
}

RangeCard RangeCard::of(const Range &range, ScriptNotifier *script)
{
    // Without a script both helpers return their input unchanged.
    const auto text = [script](const QString &t) { return script ? script->text(t) : t; };
    const auto html = [script](const QString &h) { return script ? script->html(h) : h; };
    const bool converting = script && script->traditional();
    RangeCard card{.id = int(range.id()),
                   .chapterNumber = int(range.chapterNumber()),
                   .fromVerseNumber = int(range.fromVerseNumber()),
                   .toVerseNumber = int(range.toVerseNumber()),
                   .subject = text(subjectText(range)),
                   .storedSubject = subjectText(range)};
    card.sections = sectionsOf(range);
    for (RangeSection &s : card.sections) {
        QString joined;
        for (RangeBlock &b : s.blocks) {
            b.html = html(b.html);
            // The joined text is needed only when there are several blocks; a single block's
            // section converts its own html below.
            if (converting && s.blocks.size() > 1)
                joined += b.html;
        }
        s.title = text(s.title);
        // A long text converted once: its whole is its converted blocks one after the other.
        s.html = converting && s.blocks.size() > 1 ? joined : html(s.html);
    }
    return card;
}

} // namespace mirvale
