#pragma once

#include <QString>

#include <optional>

namespace mirvale {

// A passage named by its own words and a little of the text around it, so that it is found again in
// a text that changed: where the quote stands more than once, the place whose surroundings match the
// context best wins, and among equals the one nearest to where it stood.
struct TextQuoteAnchor
{
    // Characters of context kept on each side.
    static constexpr qsizetype kContextLength = 32;

    QString quote;
    QString prefix;
    QString suffix;

    bool operator==(const TextQuoteAnchor &) const = default;

    // The anchor of text[start, end); start and end are clamped to the text.
    [[nodiscard]] static TextQuoteAnchor of(const QString &text, qsizetype start, qsizetype end);

    // Where the quote starts in `text` now; nothing when it is gone. `hint`: where it started before.
    [[nodiscard]] std::optional<qsizetype> locate(const QString &text, qsizetype hint = 0) const;
};

} // namespace mirvale
