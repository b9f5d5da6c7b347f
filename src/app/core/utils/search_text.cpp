#include "core/utils/search_text.h"

#include "core/utils/chinese_script.h"

#include <QChar>

#include <vector>

namespace mirvale {

namespace {
bool within(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Vowels and other marks over or under a letter, Quranic annotation signs and the tatweel.
bool isArabicMark(char32_t c)
{
    return within(c, 0x0610, 0x061A) || within(c, 0x064B, 0x065F) || c == 0x0640 || within(c, 0x06D6, 0x06ED)
        || within(c, 0x08D3, 0x08FF);
}

// Arabic letters written in another form of the same letter.
char32_t arabicLetter(char32_t c)
{
    switch (c) {
    case 0x0622: // alef with madda
    case 0x0623: // alef with hamza above
    case 0x0625: // alef with hamza below
    case 0x0671: // alef wasla
    case 0x0672: // alef with wavy hamza above
    case 0x0673: // alef with wavy hamza below
        return 0x0627;
    case 0x0629: // ta marbuta
        return 0x0647;
    case 0x0649: // alef maksura
        return 0x064A;
    case 0x0624: // waw with hamza
        return 0x0648;
    case 0x0626: // yeh with hamza
        return 0x064A;
    default: return c;
    }
}

char32_t asciiDigit(char32_t c)
{
    if (within(c, 0x0660, 0x0669))
        return U'0' + (c - 0x0660);
    if (within(c, 0x06F0, 0x06F9))
        return U'0' + (c - 0x06F0);
    return c;
}

// Full-width ASCII forms (letters, digits, punctuation) as ASCII.
char32_t halfWidth(char32_t c) { return within(c, 0xFF01, 0xFF5E) ? c - 0xFEE0 : c; }

template<class Sink>
void forEachNormalized(QStringView text, SearchText::SmallAlef smallAlef, Sink sink)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = i;
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        ++i;
        const char32_t folded = SearchText::normalizeCharacter(c, smallAlef);
        if (folded != 0)
            sink(folded, start, i);
    }
}

void append(QString &out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    } else {
        out.append(QChar(char16_t(c)));
    }
}
} // namespace

namespace {
// Every character but the small alef, whose form the caller chooses.
char32_t fold(char32_t c)
{
    if (c == SearchText::kFieldSeparator || isArabicMark(c))
        return 0;
    c = halfWidth(asciiDigit(arabicLetter(c)));
    c = QChar::toCaseFolded(c);
    return ChineseScript::toSimplified(c);
}

// The folded form of each code unit, made once: the index folds every character of the content.
const std::vector<char32_t> &foldedUnits()
{
    static const std::vector<char32_t> units = [] {
        std::vector<char32_t> made(0x10000);
        for (char32_t c = 0; c < 0x10000; ++c)
            made[c] = fold(c);
        return made;
    }();
    return units;
}
} // namespace

char32_t SearchText::normalizeCharacter(char32_t c, SmallAlef smallAlef)
{
    if (c == 0x0670)
        return smallAlef == SmallAlef::AsAlef ? 0x0627 : 0;
    return c < 0x10000 ? foldedUnits()[c] : fold(c);
}

QString SearchText::normalize(QStringView text, SmallAlef smallAlef)
{
    QString out;
    out.reserve(text.size());
    forEachNormalized(text, smallAlef, [&](char32_t c, qsizetype, qsizetype) { append(out, c); });
    return out;
}

SearchText::Mapped SearchText::normalizeMapped(QStringView text, SmallAlef smallAlef)
{
    Mapped mapped;
    mapped.text.reserve(text.size());
    forEachNormalized(text, smallAlef, [&](char32_t c, qsizetype start, qsizetype end) {
        const qsizetype before = mapped.text.size();
        append(mapped.text, c);
        for (qsizetype k = before; k < mapped.text.size(); ++k) {
            mapped.start.append(start);
            mapped.end.append(end);
        }
    });
    return mapped;
}

QStringList SearchText::needles(const QString &query)
{
    const QString asAlef = normalize(query, SmallAlef::AsAlef);
    const QString dropped = normalize(query, SmallAlef::Dropped);
    return asAlef == dropped ? QStringList{asAlef} : QStringList{asAlef, dropped};
}

} // namespace mirvale
