/*
 * Converts UTF-16 to UTF-8 by joining surrogate pairs into code points and letting append() write
 * one to four bytes for each. entryArgumentsFrom() runs each argument through toUtf8(), where one
 * bad unit discards the whole text and not just the character.
 */
#include "utf8.h"

namespace mirvale::host {

namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void append(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 gives C3 A9: the top bits (3) go into the lead byte, the low six bits (hex 29)
        // into the next.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string toUtf8(const char16_t *text)
{
    if (!text)
        return {};
    std::string out;
    for (const char16_t *p = text; *p; ++p) {
        char32_t cp = *p;
        if (isHighSurrogate(*p)) {
            if (!isLowSurrogate(p[1]))
                return {}; // a high surrogate needs its low half (the terminator is not one)
            // D83D DE00 gives 10000 + F400 + 200 = 1F600 (all hex).
            cp = 0x10000 + ((static_cast<char32_t>(*p) - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
            ++p;
        } else if (isLowSurrogate(*p)) {
            return {};
        }
        append(out, cp);
    }
    return out;
}

#if defined(_WIN32)
static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

std::string toUtf8(const wchar_t *text) { return toUtf8(reinterpret_cast<const char16_t *>(text)); }
#endif

std::vector<std::string> entryArgumentsFrom(std::span<const char16_t *const> commandLine)
{
    std::vector<std::string> arguments;
    // An empty span must not reach size() - 1, which would wrap round, or subspan(1), which needs
    // one element.
    if (commandLine.size() > 1) {
        arguments.reserve(commandLine.size() - 1);
        for (const char16_t *argument : commandLine.subspan(1))
            arguments.push_back(toUtf8(argument));
    }
    return arguments;
}

} // namespace mirvale::host
