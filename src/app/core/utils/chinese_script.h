#pragma once

namespace mirvale {

// Traditional Chinese characters as simplified ones, character by character, from OpenCC's
// traditional-to-simplified dictionary. Without the dictionary every character stays as it is.
class ChineseScript
{
public:
    ChineseScript() = delete;

    [[nodiscard]] static char32_t toSimplified(char32_t c);
    // Whether the dictionary was found; false leaves traditional text unconverted.
    [[nodiscard]] static bool available();
};

} // namespace mirvale
