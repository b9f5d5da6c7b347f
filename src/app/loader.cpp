#include "loader.h"

#include "core/container/container.h"
#include "core/services/database_service.h"
#include "core/services/facebook_analytics_service.h"
#include "core/services/localization.h"
#include "core/services/storage_service.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QTimer>

namespace mirvale {

Loader::Loader(Container &container, std::chrono::milliseconds fixedWait)
    : m_container(container)
    , m_fixedWait(fixedWait)
{
}

namespace {
// Waits at least `wait`: a coarse timer may fire up to 5 % early, so use a precise one and check.
QCoro::Task<> waitAtLeast(std::chrono::milliseconds wait)
{
    QElapsedTimer clock;
    clock.start();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    for (auto left = wait; left.count() > 0; left = wait - std::chrono::milliseconds(clock.elapsed())) {
        timer.start(left);
        co_await qCoro(timer).waitForTimeout();
    }
}
} // namespace

QCoro::Task<> Loader::initialize()
{
    co_await waitAtLeast(m_fixedWait);
    co_await m_container.read(localizationProvider).initialize();
    co_await m_container.read(storageServiceProvider).initialize();
    // The reader's script, read from the store, sets the translations' before any view reads them.
    m_container.read(scriptProvider);
    // The database service reads the settings store, so it comes after it.
    co_await m_container.read(databaseServiceProvider).initialize();
    co_await m_container.read(facebookAnalyticsServiceProvider).initialize();
}

} // namespace mirvale
