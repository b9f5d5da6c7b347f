/*
 * Watches native window messages as they pass through Qt and acts on two of them, without ever
 * consuming one.
 */
#include "theme_event_filter.h"

namespace mirvale::host::win32 {

bool ThemeEventFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(result);
    if (eventType != "windows_generic_MSG")
        return false;
    const auto *msg = static_cast<const MSG *>(message);
    // Windows expects the scaling request while WM_NCCREATE is being handled.
    if (msg->message == WM_NCCREATE && m_creating)
        enableNonClientScaling(msg->hwnd);
    else if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED && m_window && msg->hwnd == m_window)
        applyTitleBarTheme(m_window);
    // Qt still handles both messages itself.
    return false;
}

} // namespace mirvale::host::win32
