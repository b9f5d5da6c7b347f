#pragma once

// Windows-only parts of the host that need nothing but the Win32 API.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mirvale::host::win32 {

// Attaches to the console of the process that started this one; under a debugger without one, opens a
// console of its own. Started from the desktop, the program has no console.
void prepareConsole();
// Opens a new console and binds standard output and standard error to it.
void attachConsole();

// The main thread's single-threaded COM apartment.
void enterApartment();
void leaveApartment();

// Ends the process once everything the program owns is released and saved. The loader's unload phase
// is skipped: by then the system has ended every other thread, and an unload handler that waits for one
// of them (seen with the threaded renderer) would keep an invisible process alive for ever.
[[noreturn]] void endProcess(int code);

// The arguments after the program path, from the process's own command line, as UTF-8.
[[nodiscard]] std::vector<std::string> collectEntryArguments();
// The same for a given command line; empty when it cannot be split.
[[nodiscard]] std::vector<std::string> splitCommandLine(const wchar_t *commandLine);

// "AppsUseLightTheme" of the current user; nothing when it cannot be read as a 32-bit number.
[[nodiscard]] std::optional<std::uint32_t> readAppsUseLightTheme();
// Gives the window's title bar the user's dark or light app theme; leaves it alone when the setting
// cannot be read.
void applyTitleBarTheme(HWND window);
// Scales the non-client area with the monitor's DPI where the system offers it (looked up by name).
void enableNonClientScaling(HWND window);
// The program's icon (resource 101) as the window's large and small icon.
void applyWindowIcon(HWND window);

} // namespace mirvale::host::win32
