#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace mirvale {

// The script Chinese is shown in: simplified as stored, or traditional in the standard characters of
// Taiwan or of Hong Kong (OpenCC's s2tw and s2hk: characters and phrases, never regional words).
enum class ChineseDisplay { Simplified, Taiwan, HongKong };

// Conversions between the scripts, from OpenCC's dictionaries. Without a dictionary the text stays
// as it is.
class ChineseScript
{
public:
    ChineseScript() = delete;

    // Traditional characters as simplified ones, character by character.
    [[nodiscard]] static char32_t toSimplified(char32_t c);
    // Whether the traditional-to-simplified dictionary was found; false leaves traditional text unconverted.
    [[nodiscard]] static bool available();
    // Whether the dictionary for showing text in `display` was found.
    [[nodiscard]] static bool available(ChineseDisplay display);

    // A text with, for each of its source code units and one past the end, where it lies in `text`.
    struct Converted
    {
        QString text;
        QList<qsizetype> offsets;
    };

    // Simplified text in `display`. Only runs of Han characters change; Arabic, Latin, digits and
    // punctuation stay as they are. Where a phrase changes length, the offsets of its characters
    // follow the conversion of each prefix of the run.
    [[nodiscard]] static Converted convertMapped(QStringView text, ChineseDisplay display);
    [[nodiscard]] static QString convert(QStringView text, ChineseDisplay display);
    // An HTML fragment in `display`: only its text changes, never a tag, attribute or character reference.
    [[nodiscard]] static QString convertHtml(QStringView html, ChineseDisplay display);
    // The same, mapped, for marks placed on the source.
    [[nodiscard]] static Converted convertHtmlMapped(QStringView html, ChineseDisplay display);

    // The BCP 47 tag text in `display` is drawn with, so that fonts pick the region's glyph forms.
    [[nodiscard]] static QString languageTag(ChineseDisplay display);
};

} // namespace mirvale
