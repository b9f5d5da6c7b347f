/*
 * Starts two analytics calls at start-up: an advertiser-tracking request that nobody waits for,
 * and an activation event whose success or failure is printed. Both go through the client that the
 * service owns.
 */
#include "core/services/facebook_analytics_service.h"

#include <cstdio>
#include <exception>

namespace mirvale {

const Provider<FacebookAnalyticsService> facebookAnalyticsServiceProvider{
    "facebookAnalyticsServiceProvider",
    [](Container &) { return std::make_unique<FacebookAnalyticsService>(std::make_unique<DesktopAnalyticsClient>()); }};

FacebookAnalyticsService::FacebookAnalyticsService(std::unique_ptr<AnalyticsClient> client)
    : m_client(std::move(client))
{
}

QCoro::Task<> FacebookAnalyticsService::initialize()
{
    // Started without waiting; its outcome is not examined.
    [](AnalyticsClient *client) -> QCoro::Task<> {
        // The client comes in as a parameter, not a capture: the coroutine's frame copies
        // parameters, while the temporary lambda and its captures are gone once the call returns.
        try {
            co_await client->setAdvertiserTracking(true, true);
        } catch (...) {
        }
    }(m_client.get());

    try {
        co_await logEvent();
        std::printf("Facebook App Events initialized\n");
    } catch (const std::exception &e) {
        std::printf("Failed to initialize Facebook App Events: %s\n", e.what());
    }
    // Output sent to a pipe or file is buffered, so it is flushed to appear at once.
    std::fflush(stdout);
}

QCoro::Task<> FacebookAnalyticsService::logEvent()
{
    co_await m_client->logEvent(QString::fromLatin1(kActivateAppEvent));
}

} // namespace mirvale
