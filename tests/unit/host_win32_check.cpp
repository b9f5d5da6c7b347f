// Built with MinGW-w64 from the Windows-only host sources that need no Qt, and run where wine is
// installed: UTF-8 conversion, argument collection, the title-bar decision and the embedded resources.
#include "title_bar_theme.h"
#include "utf8.h"
#include "win32/resource.h"
#include "win32/win32_host.h"
#include "window_scale.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
// Counts failed checks rather than stopping at the first, so one run reports every failure; main
// derives its exit status from it.
int failures = 0;

void check(bool ok, const char *what)
{
    if (!ok) {
        ++failures;
        std::fprintf(stderr, "FAIL: %s\n", what);
    }
}
} // namespace

int main()
{
    using namespace mirvale::host;

    check(toUtf8(L"Mirvale") == "Mirvale", "ASCII");
    check(toUtf8(L"\u53e4\u5170\u7ecf") == "\xe5\x8f\xa4\xe5\x85\xb0\xe7\xbb\x8f", "Chinese");
    check(toUtf8(L"\u0627\u0644\u0642\u0631\u0622\u0646") == "\xd8\xa7\xd9\x84\xd9\x82\xd8\xb1\xd8\xa2\xd9\x86",
          "Arabic");
    const wchar_t unpaired[] = {L'a', 0xD800, L'b', 0};
    check(toUtf8(unpaired).empty(), "unpaired surrogate");
    check(toUtf8(L"").empty(), "empty");
    check(toUtf8(static_cast<const wchar_t *>(nullptr)).empty(), "null");

    check(win32::splitCommandLine(L"C:\\Mirvale\\mirvale.exe").empty(), "program path only");
    // The quoted program path is dropped as one piece despite its space, the quoted pair of words
    // stays one argument, and "" still counts as an argument.
    const std::vector<std::string> split =
        win32::splitCommandLine(L"\"C:\\Program Files\\Mirvale\\mirvale.exe\" abc \"\u4e2d \u6587\" \"\" x");
    check(split == std::vector<std::string>{"abc", "\xe4\xb8\xad \xe6\x96\x87", "", "x"}, "split arguments");
    const wchar_t withUnpaired[] = {L'p', L' ', L'a', L' ', 0xDC00, L' ', L'b', 0};
    check(win32::splitCommandLine(withUnpaired) == std::vector<std::string>{"a", "", "b"},
          "an unconvertible argument keeps its place");

    check(!darkTitleBarFor(std::nullopt).has_value(), "unreadable theme sets nothing");
    check(darkTitleBarFor(0u) == std::optional<bool>(true), "0 is dark");
    check(darkTitleBarFor(1u) == std::optional<bool>(false), "1 is light");

    // 120 / 96 is 1.25, so 1280 becomes 1600 and 720 becomes 900, while 10 gives 12.5 and must
    // come out as 12.
    check(scaleToDpi(WindowRect{10, 10, 1280, 720}, 120) == WindowRect{12, 12, 1600, 900}, "125 %");

    // A null module means the running program itself, so this looks at what was linked into this
    // executable.
    check(FindResourceW(nullptr, MAKEINTRESOURCEW(IDI_MIRVALE), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */) != nullptr,
          "icon 101 is embedded");
    check(FindResourceW(nullptr, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(16) /* RT_VERSION */) != nullptr,
          "version resource is embedded");

    std::printf("%s\n", failures ? "FAILED" : "PASSED");
    return failures ? 1 : 0;
}
