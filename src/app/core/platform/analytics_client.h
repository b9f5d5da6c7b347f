#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <stdexcept>

namespace mirvale {

// The analytics service's client. Its calls fail when the platform has no native side for it.
class AnalyticsClient
{
public:
    virtual ~AnalyticsClient() = default;
    virtual QCoro::Task<> setAdvertiserTracking(bool enabled, bool collectId) = 0;
    virtual QCoro::Task<> logEvent(QString name) = 0;
};

// Raised for a call that has no native implementation on this platform.
class MissingPluginError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The desktop client: the host registers no native side for analytics, so every call fails.
class DesktopAnalyticsClient final : public AnalyticsClient
{
public:
    QCoro::Task<> setAdvertiserTracking(bool enabled, bool collectId) override;
    QCoro::Task<> logEvent(QString name) override;
};

} // namespace mirvale
