#include "loader.h"

#include "core/container/container.h"
#include "core/services/database_service.h"
#include "core/services/facebook_analytics_service.h"
#include "core/services/localization.h"
#include "core/services/storage_service.h"

#include <QCoro/QCoroTimer>

namespace mirvale {

Loader::Loader(Container &container, std::chrono::milliseconds fixedWait)
    : m_container(container)
    , m_fixedWait(fixedWait)
{
}

QCoro::Task<> Loader::initialize()
{
    co_await QCoro::sleepFor(m_fixedWait);
    co_await m_container.read(localizationProvider).initialize();
    co_await m_container.read(storageServiceProvider).initialize();
    // The database service reads the settings store, so it comes after it.
    co_await m_container.read(databaseServiceProvider).initialize();
    co_await m_container.read(facebookAnalyticsServiceProvider).initialize();
}

} // namespace mirvale
