#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace mirvale {

// The form in which a query and the searched texts are compared, so that a word finds its other
// spellings: Arabic without vowels, Quranic marks or tatweel and with one alef, ta marbuta, yeh and
// seatless hamza; Arabic-Indic and full-width digits and Latin as ASCII; traditional Chinese as
// simplified; letters without case. Each character is mapped on its own (to one character or to
// none), so a text that holds a query holds it in this form too.
class SearchText
{
public:
    SearchText() = delete;

    // Part of the search index's key: a change to the mapping rebuilds the index.
    static constexpr int kVersion = 1;
    // Joins the fields of one indexed text; never part of a normalised query.
    static constexpr char16_t kFieldSeparator = u'\x1f';

    // The small alef (U+0670) is an alef of the word, but the verses' prepared search text drops it.
    enum class SmallAlef { AsAlef, Dropped };

    // The code point a character stands for when searching; 0 when it is left out.
    [[nodiscard]] static char32_t normalizeCharacter(char32_t c, SmallAlef smallAlef = SmallAlef::AsAlef);
    [[nodiscard]] static QString normalize(QStringView text, SmallAlef smallAlef = SmallAlef::AsAlef);

    // A normalised text with, for each of its code units, the span [start, end) of the source
    // code units it came from.
    struct Mapped
    {
        QString text;
        QList<qsizetype> start;
        QList<qsizetype> end;
    };
    [[nodiscard]] static Mapped normalizeMapped(QStringView text, SmallAlef smallAlef = SmallAlef::AsAlef);

    // The normalised forms a query is looked for in: one, or two when it writes a small alef (as an
    // alef, and dropped as the verses' search text has it). Empty forms are kept: they match all.
    [[nodiscard]] static QStringList needles(const QString &query);
};

} // namespace mirvale
