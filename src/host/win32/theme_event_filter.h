#pragma once

#include "win32_host.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>

namespace mirvale::host::win32 {

// Follows the system for the main window: non-client DPI scaling when the window is created, the
// title-bar theme again whenever the user's colours change.
class ThemeEventFilter final : public QAbstractNativeEventFilter
{
public:
    // While set, the window being created is the main window.
    void setCreating(bool creating) { m_creating = creating; }
    void setWindow(HWND window) { m_window = window; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool m_creating = false;
    HWND m_window = nullptr;
};

} // namespace mirvale::host::win32
