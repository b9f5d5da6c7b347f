#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

// A second X client that looks at windows the way the X server sees them: mapped or not, where, and
// with which properties. Tests use it to check what a window really shows, not what Qt believes.
class X11Probe
{
public:
    X11Probe();
    ~X11Probe();
    X11Probe(const X11Probe &) = delete;
    X11Probe &operator=(const X11Probe &) = delete;

    [[nodiscard]] bool isConnected() const { return connect(); }

    // A mapped top-level window of process `pid` (its _NET_WM_PID) with that title; a negative pid stands
    // for any process (Wine's windows belong to a process that the test did not start itself).
    [[nodiscard]] std::optional<std::uint32_t> findMappedWindow(qint64 pid, const QByteArray &title) const;
    [[nodiscard]] bool isMapped(std::uint32_t window) const;
    // The root window's size: the whole screen, in physical pixels.
    [[nodiscard]] QSize screenSize() const;
    // Position relative to the root window and size, in physical pixels.
    [[nodiscard]] std::optional<QRect> geometry(std::uint32_t window) const;
    // A 32-bit CARDINAL property such as _NET_WM_WINDOW_OPACITY; nothing when the window lacks it.
    [[nodiscard]] std::optional<std::uint32_t> cardinal(std::uint32_t window, const char *property) const;
    // The smallest size the window lets a window manager give it (WM_NORMAL_HINTS); nothing when it
    // sets none.
    [[nodiscard]] std::optional<QSize> minimumSize(std::uint32_t window) const;
    // What the screen shows where the window lies: the root window's pixels, as a person would see
    // them (a window drawn only into its own buffer, or transparent without a compositor, shows
    // here as it really looks). Null when it cannot be read.
    [[nodiscard]] QImage screenPixels(std::uint32_t window) const;
    // Asks the window to close as a window manager would (WM_DELETE_WINDOW).
    void requestClose(std::uint32_t window) const;

private:
    // (Re)connects when there is no working connection; false when the display cannot be reached.
    bool connect() const;
    [[nodiscard]] std::uint32_t atom(const char *name) const;
    [[nodiscard]] QByteArray text(std::uint32_t window, std::uint32_t property) const;

    mutable xcb_connection_t *m_connection = nullptr;
    mutable std::uint32_t m_root = 0;
};
