#pragma once

#include <QString>

namespace mirvale {

// Length caps on what a reader types or pastes, counted in UTF-16 code units (what the text fields
// count); a cut never splits a surrogate pair.
class TextLimit
{
public:
    TextLimit() = delete;

    // The text's first `max` units, one fewer when the last would be half a pair.
    [[nodiscard]] static QString capped(const QString &text, qsizetype max);

    // The units to take out so that the text fits in `max`: the overflow just before `cursor`, which
    // is what was typed or pasted last, so what stood there before stays. Empty when it fits.
    struct Cut
    {
        qsizetype start = 0;
        qsizetype end = 0;
        [[nodiscard]] bool isEmpty() const { return end <= start; }
    };
    [[nodiscard]] static Cut overflow(const QString &text, qsizetype cursor, qsizetype max);
};

} // namespace mirvale
