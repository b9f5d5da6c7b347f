/*
 * Asks the X server about windows over one xcb connection and turns the replies into Qt values.
 * The public calls go through connect() first, which keeps a working connection or replaces a
 * broken one and notes the root window; atom() and text() rely on their caller having done so.
 * Each question waits for its reply, and a failed one becomes an empty optional, a null image or
 * false. Window ids belong to the server, so they stay usable after a reconnection.
 */
#include "x11_probe.h"

#include <xcb/xcb.h>

#include <QtGlobal>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
// Owns one xcb reply, which the library allocates with malloc and leaves to the caller to free.
// Null stands for a failed request and must be tested before ->. Copying is forbidden because two
// owners would free the same memory twice.
template<typename T>
struct Reply
{
    T *p;
    explicit Reply(T *reply)
        : p(reply)
    {
    }
    ~Reply() { std::free(p); }
    Reply(const Reply &) = delete;
    Reply &operator=(const Reply &) = delete;
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};
} // namespace

// A failure here is not final: the next call that needs the connection tries again.
X11Probe::X11Probe() { connect(); }

X11Probe::~X11Probe()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool X11Probe::connect() const
{
    // An xcb connection that has met an error never recovers, so it can only be replaced.
    if (m_connection && !xcb_connection_has_error(m_connection))
        return true;
    // A busy Xvfb now and then refuses or drops a connection (EAGAIN, reset by peer); try again a few times.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // This can be true only on the first round, since a failed attempt below is never stored.
        if (m_connection) {
            qWarning("X connection lost (error %d); connecting again", xcb_connection_has_error(m_connection));
            xcb_disconnect(m_connection);
            m_connection = nullptr;
        }
        int screenNumber = 0;
        // xcb_connect returns an object even when it fails, so the error has to be asked for and
        // the failed object still has to be disconnected. The null name means the display in
        // DISPLAY.
        xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
        if (!xcb_connection_has_error(connection)) {
            xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
            // Steps to the screen that the display name asks for: ":0.1" gives screen number 1 and
            // one step.
            for (int i = 0; i < screenNumber && it.rem; ++i)
                xcb_screen_next(&it);
            m_connection = connection;
            m_root = it.data->root;
            return true;
        }
        qWarning("cannot connect to the X display (error %d); trying again", xcb_connection_has_error(connection));
        xcb_disconnect(connection);
        // 50 attempts with 100 ms after each make about five seconds before the caller gets false.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::uint32_t X11Probe::atom(const char *name) const
{
    // The 0 lets the server create a name it does not know yet, so XCB_ATOM_NONE comes back only
    // when the request itself fails.
    Reply reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

QByteArray X11Probe::text(std::uint32_t window, std::uint32_t property) const
{
    // The length counts 32-bit units, so at most 4096 bytes of the property are read.
    Reply reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    // A window without the property answers with format 0, which this check turns into an empty
    // text as well.
    if (!reply || reply->format != 8)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.p)),
                      xcb_get_property_value_length(reply.p));
}

std::optional<std::uint32_t> X11Probe::findMappedWindow(qint64 pid, const QByteArray &title) const
{
    if (!connect())
        return std::nullopt;
    // Only the direct children of the root are searched, not windows nested inside them.
    Reply tree(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t *children = xcb_query_tree_children(tree.p);
    const int count = xcb_query_tree_children_length(tree.p);
    const std::uint32_t netWmName = atom("_NET_WM_NAME");
    for (int i = 0; i < count; ++i) {
        const xcb_window_t window = children[i];
        // A window without _NET_WM_PID gives an empty optional, which differs from every pid, so
        // it is passed over unless pid is negative.
        if ((pid >= 0 && cardinal(window, "_NET_WM_PID") != static_cast<std::uint32_t>(pid)) || !isMapped(window))
            continue;
        if (text(window, netWmName) == title || text(window, XCB_ATOM_WM_NAME) == title)
            return window;
    }
    return std::nullopt;
}

bool X11Probe::isMapped(std::uint32_t window) const
{
    if (!connect())
        return false;
    Reply attributes(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped. A mapped window inside an
    // unmapped parent counts as not shown.
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QSize X11Probe::screenSize() const
{
    if (!connect())
        return {};
    const std::optional<QRect> root = geometry(m_root);
    return root ? root->size() : QSize();
}

std::optional<QRect> X11Probe::geometry(std::uint32_t window) const
{
    if (!connect())
        return std::nullopt;
    Reply geometry(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
    if (!geometry)
        return std::nullopt;
    // The position in the geometry reply is relative to the parent window. Translating the
    // window's own corner (0, 0) to the root gives its place on the screen.
    Reply origin(xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
    if (!origin)
        return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

std::optional<std::uint32_t> X11Probe::cardinal(std::uint32_t window, const char *property) const
{
    if (!connect())
        return std::nullopt;
    Reply reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom(property), XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.p) < 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t *>(xcb_get_property_value(reply.p));
}

std::optional<QSize> X11Probe::minimumSize(std::uint32_t window) const
{
    if (!connect())
        return std::nullopt;
    // WM_SIZE_HINTS: flags, x, y, width, height, min_width, min_height, …; bit 4 of the flags is PMinSize.
    constexpr std::uint32_t kMinimumSet = 1U << 4;
    Reply reply(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr));
    // Seven words of four bytes, 28 in all, reach up to min_height in words[6]. A shorter property
    // does not hold both minimum values.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.p) < 7 * 4)
        return std::nullopt;
    const auto *words = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.p));
    if (!(words[0] & kMinimumSet))
        return std::nullopt;
    return QSize(int(words[5]), int(words[6]));
}

QImage X11Probe::screenPixels(std::uint32_t window) const
{
    const std::optional<QRect> area = geometry(window);
    if (!area || area->isEmpty())
        return {};
    xcb_generic_error_t *error = nullptr;
    // The server refuses a rectangle that reaches beyond the screen, so a window partly outside it
    // gives a null image.
    Reply image(xcb_get_image_reply(m_connection,
                                    xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                                  static_cast<int16_t>(area->x()), static_cast<int16_t>(area->y()),
                                                  static_cast<uint16_t>(area->width()),
                                                  static_cast<uint16_t>(area->height()), ~0U),
                                    &error));
    std::free(error);
    // The test display is 24 bits deep, held in 32-bit pixels: Qt's RGB32 on a little-endian machine.
    if (!image || image->depth != 24 || xcb_get_image_data_length(image.p) < area->width() * area->height() * 4)
        return {};
    // This image only points into the reply. The copy returned below has its own pixels, which it
    // needs because the reply is freed on return.
    const QImage view(xcb_get_image_data(image.p), area->width(), area->height(), area->width() * 4,
                      QImage::Format_RGB32);
    return view.copy();
}

void X11Probe::requestClose(std::uint32_t window) const
{
    if (!connect())
        return;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
    // No reply is awaited here, so without the flush the request could stay in xcb's buffer.
    xcb_flush(m_connection);
}
