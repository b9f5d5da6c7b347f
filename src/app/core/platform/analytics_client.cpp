/*
 * Answers each analytics call with a MissingPluginError that names the method.
 */
#include "core/platform/analytics_client.h"

namespace mirvale {

namespace {
[[noreturn]] void missing(const char *method)
{
    throw MissingPluginError(std::string("MissingPluginException(No implementation found for method ") + method
                             + " on channel facebook_app_events)");
}
} // namespace

QCoro::Task<> DesktopAnalyticsClient::setAdvertiserTracking(bool, bool)
{
    missing("setAdvertiserTracking");
    // Never reached, but it makes the function a coroutine: the exception is held in the task and
    // rethrown on co_await.
    co_return;
}

QCoro::Task<> DesktopAnalyticsClient::logEvent(QString)
{
    missing("logEvent");
    co_return;
}

} // namespace mirvale
