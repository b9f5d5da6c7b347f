#pragma once

#include <QString>

#include <iterator>

namespace mirvale {

// "بِسْمِ اللَّهِ الرَّحْمَنِ الرَّحِيمِ", code point by code point (each shadda before its vowel sign).
[[nodiscard]] inline QString invocationText()
{
    static const char16_t codePoints[] = {0x0628, 0x0650, 0x0633, 0x0652, 0x0645, 0x0650, 0x0020, 0x0627, 0x0644, 0x0644,
                                          0x0651, 0x064E, 0x0647, 0x0650, 0x0020, 0x0627, 0x0644, 0x0631, 0x0651, 0x064E,
                                          0x062D, 0x0652, 0x0645, 0x064E, 0x0646, 0x0650, 0x0020, 0x0627, 0x0644, 0x0631,
                                          0x0651, 0x064E, 0x062D, 0x0650, 0x064A, 0x0645, 0x0650};
    return QString::fromUtf16(codePoints, qsizetype(std::size(codePoints)));
}

} // namespace mirvale
