/*
 * Holds the window behaviour that is the same for every implementation: the start sequence, the
 * maximise toggle and the listener list. waitUntilReadyToShow() drives the virtual operations from
 * a coroutine that it starts and does not await. Implementations report changes through
 * notifyMaximized(), which calls the listeners first and then emits the signal behind the
 * `maximized` property.
 */
#include "core/platform/window_manager.h"

#include "core/container/fire_and_forget.h"

#include <stdexcept>

namespace mirvale {

// The host installs the real window manager; a program without a window has none.
const Provider<WindowManager> windowManagerProvider{
    "windowManagerProvider", [](Container &) -> std::shared_ptr<WindowManager> {
        throw std::logic_error("no window manager was installed for this container");
    }};

void WindowManager::waitUntilReadyToShow(WindowOptions options, std::function<QCoro::Task<>()> then)
{
    // Captures nothing on purpose: parameters are copied into the coroutine's frame, while
    // captures would die with this closure when the function returns. `self` is a plain pointer,
    // so the manager must outlive the sequence.
    auto apply = [](WindowManager *self, WindowOptions options, std::function<QCoro::Task<>()> then) -> QCoro::Task<> {
        co_await self->ensureInitialized();
        if (options.titleBarHidden)
            self->setTitleBarHidden(true);
        // Full screen, maximised and minimised are left first, so that the size below applies to a
        // normal window.
        if (self->isFullScreen())
            self->setFullScreen(false);
        if (self->isMaximizedNow())
            self->unmaximize();
        if (self->isMinimized())
            self->restore();
        if (options.size)
            self->setSize(*options.size);
        // After the size, because centring works from the window's current size.
        if (options.center)
            self->center();
        if (options.minimumSize)
            self->setMinimumSize(*options.minimumSize);
        if (options.backgroundColor)
            self->setBackgroundColor(*options.backgroundColor);
        // Applied even when false, unlike the optional settings above.
        self->setSkipTaskbar(options.skipTaskbar);
        if (then)
            co_await then();
    };
    fireAndForget(apply(this, options, std::move(then)), QString::fromUtf8("Preparing the window"));
}

QCoro::Task<bool> WindowManager::isMaximized() const { co_return isMaximizedNow(); }

void WindowManager::toggleMaximize()
{
    if (isMaximizedNow())
        unmaximize();
    else
        maximize();
}

void WindowManager::addListener(WindowListener *listener)
{
    // A listener added twice would be told twice. The list does not own its listeners: each must
    // be removed before it is destroyed.
    if (!m_listeners.contains(listener))
        m_listeners.append(listener);
}

void WindowManager::removeListener(WindowListener *listener) { m_listeners.removeAll(listener); }

void WindowManager::notifyMaximized(bool maximized)
{
    // The copy also means that a listener removed by an earlier one is still called in this round.
    const auto listeners = m_listeners; // a listener may remove itself
    for (WindowListener *l : listeners) {
        if (maximized)
            l->onWindowMaximize();
        else
            l->onWindowUnmaximize();
    }
    emit maximizedChanged();
}

} // namespace mirvale
