/*
 * Declares the start-up analytics service, which takes its client from outside so that another
 * implementation can be put in its place.
 */
#pragma once

#include "core/container/provider.h"
#include "core/platform/analytics_client.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace mirvale {

// Reports one app-activation event at start; never fails outward.
class FacebookAnalyticsService
{
public:
    virtual ~FacebookAnalyticsService() = default;
    static constexpr const char *kActivateAppEvent = "fb_mobile_activate_app";

    explicit FacebookAnalyticsService(std::unique_ptr<AnalyticsClient> client);

    virtual QCoro::Task<> initialize();
    QCoro::Task<> logEvent();

private:
    // initialize() leaves a tracking call running on this pointer, so the client must outlive that
    // call.
    std::unique_ptr<AnalyticsClient> m_client;
};

extern const Provider<FacebookAnalyticsService> facebookAnalyticsServiceProvider;

} // namespace mirvale
