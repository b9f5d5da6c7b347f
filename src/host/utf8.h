#pragma once

#include <span>
#include <string>
#include <vector>

namespace mirvale::host {

// UTF-16 text up to its terminator → UTF-8. Null input and text that is not valid UTF-16 (an unpaired
// surrogate) give an empty string, the same as an empty text.
[[nodiscard]] std::string toUtf8(const char16_t *text);
#if defined(_WIN32)
[[nodiscard]] std::string toUtf8(const wchar_t *text);
#endif

// The arguments after the program path (element 0), each converted with toUtf8; one that cannot be
// converted stays in its place as an empty string.
[[nodiscard]] std::vector<std::string> entryArgumentsFrom(std::span<const char16_t *const> commandLine);

} // namespace mirvale::host
