/*
 * Wraps the Windows calls the host needs around its run: console and COM setup, the command line,
 * the theme and icons of its window, and the final exit. collectEntryArguments() hands the
 * process's command line to splitCommandLine(), and applyTitleBarTheme() reads the registry afresh
 * at each call, so repeating it picks up a changed setting. enterApartment() and leaveApartment()
 * belong on the same thread, with endProcess() last, since nothing after it runs.
 */
#include "win32_host.h"

#include "../title_bar_theme.h"
#include "../utf8.h"
#include "resource.h"

#include <dwmapi.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <io.h>
#include <iostream>

namespace mirvale::host::win32 {

namespace {
// DWMWA_USE_IMMERSIVE_DARK_MODE; older SDK headers lack the name.
constexpr DWORD kImmersiveDarkModeAttribute = 20;
constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kAppsUseLightThemeValue[] = L"AppsUseLightTheme";
} // namespace

void prepareConsole()
{
    // AttachConsole() fails when the parent has no console, and the debugger is asked about only
    // then.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent())
        attachConsole();
}

void attachConsole()
{
    // Fails when the process already has a console; the streams then stay as they are.
    if (!AllocConsole())
        return;
    FILE *unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
}

void enterApartment() { (void)CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }

void leaveApartment() { CoUninitialize(); }

void endProcess(int code)
{
    // TerminateProcess() does not flush C streams, so buffered output would be lost without this.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    ExitProcess(static_cast<UINT>(code)); // not reached
}

std::vector<std::string> collectEntryArguments() { return splitCommandLine(GetCommandLineW()); }

std::vector<std::string> splitCommandLine(const wchar_t *commandLine)
{
    int count = 0;
    wchar_t **split = CommandLineToArgvW(commandLine, &count);
    if (!split)
        return {};
    std::vector<const char16_t *> elements;
    elements.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        elements.push_back(reinterpret_cast<const char16_t *>(split[i]));
    std::vector<std::string> arguments = entryArgumentsFrom(elements);
    // The elements point into this block, so it is freed only after the conversion has copied the
    // text.
    LocalFree(split);
    return arguments;
}

std::optional<std::uint32_t> readAppsUseLightTheme()
{
    DWORD value = 0;
    DWORD size = sizeof(value);
    // The type flag makes a value of another type fail instead of filling the four bytes.
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kAppsUseLightThemeValue, RRF_RT_REG_DWORD, nullptr, &value,
                     &size)
        != ERROR_SUCCESS)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

void applyTitleBarTheme(HWND window)
{
    const std::optional<bool> dark = darkTitleBarFor(readAppsUseLightTheme());
    if (!dark)
        return;
    // The attribute is read as a four-byte BOOL, which a C++ bool is not.
    const BOOL value = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &value, sizeof(value));
}

void enableNonClientScaling(HWND window)
{
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScaling = BOOL(WINAPI *)(HWND);
    const auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
        reinterpret_cast<void *>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
    FreeLibrary(user32);
}

void applyWindowIcon(HWND window)
{
    HINSTANCE module = GetModuleHandleW(nullptr);
    const auto load = [module](int widthMetric, int heightMetric) {
        // LR_SHARED leaves the icon to the system, so no DestroyIcon() follows.
        return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(IDI_MIRVALE), IMAGE_ICON,
                                             GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric),
                                             LR_DEFAULTCOLOR | LR_SHARED));
    };
    if (HICON largeIcon = load(SM_CXICON, SM_CYICON))
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon));
    if (HICON smallIcon = load(SM_CXSMICON, SM_CYSMICON))
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

} // namespace mirvale::host::win32
