/*
 * Produces the about text as HTML that Qt's rich-text engine can lay out, and opens the links in
 * it. The fixed document gets its link address first, then one pass over its start tags adds
 * direction, line height and link colour as inline styles. The result isn't cached: the html
 * property is rebuilt from the font size and link colour on each read, and both setters announce a
 * change through the same signal. Only opening a link needs the container.
 */
#include "features/enterpretations/presentation/components/menu/info_document.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/utils/helpers.h"
#include "features/enterpretations/presentation/components/menu/web_addresses.h"

#include <QDebug>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace mirvale {

namespace {

// %1 is the owner web site's Arabic home.
const char16_t *const kDocument = uR"(<h1 style="text-align:center">简介</h1>
<p>《古兰经》以阿拉伯语降示。伊斯兰教传入中国已有一千三百余年，但在很长一段时间里，中国穆斯林主要通过清真寺的经堂教育，在阿訇的讲解下用阿拉伯语诵读和学习《古兰经》，经文的意义多靠口耳相传。明清之际，王岱舆、刘智等学者开始用汉文著书阐释伊斯兰教义，书中虽时常引述经文，却始终没有一部完整的汉文译本。</p>
<p>二十世纪二十年代以后，《古兰经》的汉文全译本相继问世：李铁铮于1927年出版了第一部汉文全译本，此后又有姬觉弥、王静斋、刘锦标、杨仲明、时子周等人的译本；1981年，马坚先生的译本由中国社会科学出版社出版，流传最广；其后又有林松、仝道章等人的译本。这些译本各有所长，使不懂阿拉伯语的读者也能直接了解经文的意义。</p>
<p>然而，译文只能传达经文的字面意义。经文降示的背景、前后经文之间的联系、词语的确切含义以及历代学者的理解，单靠译文难以说明；现有的经注大多以阿拉伯文写成，即使译成汉文，也往往是为另一种文化背景的读者而写的。因此，有必要为汉语读者编写一部直接用中文撰写、照顾到他们的语言习惯和知识背景的注释，本注释正是为此而作。</p>
<p>本注释有以下几个特点：</p>
<p>一、每章之前都有一篇简介，说明章名的由来、本章降示的背景以及全章内容的提要。</p>
<p>二、每章经文按内容分为若干相对独立的段落，每段都有一个主题标题；段与段之间附有提示，说明前后段落是如何衔接的。</p>
<p>三、注释逐节进行，注释的编号与经文的节号一致，便于对照查阅。</p>
<p>四、行文力求准确、通顺、易懂，适合具有中等及以上汉语水平的读者阅读。</p>
<p style="text-align:center">本项目、本网站及本应用程序的一切权利归泰萨罗基金会所有，未经许可，任何人不得修改或删节其内容。</p>
<p style="text-align:center">欢迎以非商业目的传播本项目、本网站及本应用程序的内容。</p>
<p class="dir-rtl" style="direction:rtl">جميع الحقوق الخاصة بهذا المشروع والموقع الإلكتروني والتطبيق محفوظة لـ<b><a href="%1">مؤسسة تيسارو</a></b>، فلا يجوز لأحد تغيير شيء من محتواها أو حذفه دون إذن، ويُسمح بنشرها لأغراض غير تجارية.</p>
)";

// Elements laid out as blocks, which take the base line height.
const QSet<QString> &blockTags()
{
    // Names are in lower case and the lookup is case-sensitive, so callers must lower the tag name
    // first. The set is built once, on the first call.
    static const QSet<QString> tags{QStringLiteral("p"),  QStringLiteral("div"), QStringLiteral("h1"),
                                    QStringLiteral("h2"), QStringLiteral("h3"),  QStringLiteral("li")};
    return tags;
}

// Returns the text between the quotes, or an empty string when the attribute is missing, empty or
// unquoted; use hasAttribute to tell whether it is there at all. The name goes into the pattern
// unescaped, so it must hold no regular expression characters.
QString attributeValue(const QString &attributes, const QString &name)
{
    // The name must stand at the start or after white space, so "class" doesn't match inside
    // "data-class". The back reference makes the value end at the same kind of quote that opened
    // it.
    const QRegularExpression pattern(QStringLiteral("(?:^|\\s)%1\\s*=\\s*([\"'])(.*?)\\1").arg(name),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(attributes);
    return match.hasMatch() ? match.captured(2) : QString();
}

// Looks only for the name and the equals sign, so an empty or unquoted value counts as present
// too.
bool hasAttribute(const QString &attributes, const QString &name)
{
    const QRegularExpression pattern(QStringLiteral("(?:^|\\s)%1\\s*=").arg(name),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(attributes).hasMatch();
}

// Adds declarations to the element's style attribute, creating it when there is none.
QString withStyle(const QString &attributes, const QString &declarations)
{
    // Group 1 is the attribute's name with its leading space and equals sign, group 2 the quote
    // and group 3 the old value.
    const QRegularExpression pattern(QStringLiteral("((?:^|\\s)style\\s*=\\s*)([\"'])(.*?)\\2"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(attributes);
    if (!match.hasMatch())
        return attributes + QStringLiteral(" style=\"") + declarations + QLatin1Char('"');
    QString style = match.captured(3).trimmed();
    // Without this separator the old last declaration and the first new one would run together.
    // With it, "text-align:center" becomes "text-align:center;line-height:25px; …".
    if (!style.isEmpty() && !style.endsWith(QLatin1Char(';')))
        style += QLatin1Char(';');
    style += declarations;
    QString result = attributes;
    // Replaces just the matched stretch, by position, and puts back the same quote character, so
    // the other attributes stay as they were.
    result.replace(match.capturedStart(0), match.capturedLength(0),
                   match.captured(1) + match.captured(2) + style + match.captured(2));
    return result;
}

// Takes the address by value because the coroutine can still be suspended after openLink has
// returned, when a reference to the caller's string might no longer be valid. The container is
// only pointed to and must outlive the task.
QCoro::Task<> openLinkTask(Container *container, QString address)
{
    co_await Helpers::openUrl(*container, std::move(address));
}

} // namespace

InfoDocument::InfoDocument(QObject *parent)
    : ContainerElement(parent)
{
}

QString InfoDocument::document()
{
    // The address lands inside a quoted href, hence the escaping.
    return QString::fromUtf16(kDocument).arg(WebAddresses::ownerArabicHome().toHtmlEscaped());
}

// Copies the input to the output, rewriting start tags and leaving text and end tags as they are.
// The closing paragraph already has direction:rtl in its style, so it gains only dir="rtl" and the
// line height.
QString InfoDocument::styledForRenderer(const QString &html, qreal lineHeightPixels, const QColor &linkColor)
{
    // Captures the tag name, the attributes and an optional closing slash. End tags and comments
    // don't match, because a letter must follow the opening bracket. A tag ends at the first >
    // found, so attribute values must not contain that character.
    static const QRegularExpression startTag(QStringLiteral("<([A-Za-z][A-Za-z0-9]*)((?:\\s[^>]*?)?)(/?)>"));
    // Rounded to whole pixels: a 14 pixel font gives 14 × 1.8 = 25.2, written as 25px.
    const QString lineHeightDeclaration =
        QStringLiteral("line-height:%1px; -qt-line-height-type:fixed;").arg(QString::number(qRound(lineHeightPixels)));
    QString out;
    out.reserve(html.size() + html.size() / 4);
    qsizetype last = 0;
    for (QRegularExpressionMatchIterator it = startTag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString tag = match.captured(1);
        QString attributes = match.captured(2);
        // Split into whole names so that a class which merely contains "dir-rtl" doesn't count.
        const QStringList classes =
            attributeValue(attributes, QStringLiteral("class")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString declarations;
        if (classes.contains(QLatin1String(kRtlClass))) {
            // A direction already written in the style is kept and not added twice.
            if (!attributeValue(attributes, QStringLiteral("style")).contains(QLatin1String("direction")))
                declarations += QStringLiteral("direction:rtl;");
            if (!hasAttribute(attributes, QStringLiteral("dir")))
                attributes += QStringLiteral(" dir=\"rtl\"");
        }
        if (blockTags().contains(tag.toLower()))
            declarations += lineHeightDeclaration;
        // A default QColor is invalid, which leaves links in the engine's own colour.
        if (linkColor.isValid() && tag.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0)
            declarations += QStringLiteral("color:%1;").arg(linkColor.name());
        if (!declarations.isEmpty())
            attributes = withStyle(attributes, declarations);
        // Copies what lies between the previous start tag and this one.
        out += QStringView(html).mid(last, match.capturedStart(0) - last);
        out += QLatin1Char('<') + tag + attributes + match.captured(3) + QLatin1Char('>');
        last = match.capturedEnd(0);
    }
    // Copies the rest after the last start tag, or the whole input when there was none.
    out += QStringView(html).mid(last);
    return out;
}

// A window of 1000 × 700 gives 800 × 605; one only 80 high gives height 0 rather than −15.
QSizeF InfoDocument::sheetSize(QSizeF windowSize)
{
    return {std::clamp(windowSize.width(), qreal(0), kSheetMaxWidth),
            std::max(qreal(0), windowSize.height() - kSheetHeightGap)};
}

QString InfoDocument::renderedHtml(qreal fontPixelSize, const QColor &linkColor)
{
    return styledForRenderer(document(), fontPixelSize * kLineHeight, linkColor);
}

void InfoDocument::setFontPixelSize(qreal size)
{
    // An unchanged size emits nothing, which spares the sheet from rebuilding and laying out the
    // same HTML.
    if (size == m_fontPixelSize)
        return;
    m_fontPixelSize = size;
    emit htmlChanged();
}

void InfoDocument::setLinkColor(const QColor &color)
{
    if (color == m_linkColor)
        return;
    m_linkColor = color;
    emit htmlChanged();
}

void InfoDocument::openLink(const QString &address)
{
    // Without a container there is nothing to open the address with, so the click is ignored.
    if (!container())
        return;
    // Whether the browser accepted it is the opener's affair; nothing is shown either way.
    fireAndForget(openLinkTask(container(), address), QStringLiteral("Opening a link of the about text"));
}

} // namespace mirvale
