#pragma once

#include "app_export.h"

#include <QString>

#include <functional>
#include <vector>

namespace mirvale {

struct PluginRegistration
{
    QString name;
    std::function<void()> registerPlugin; // throws when the plug-in cannot be registered
};

// Runs each registration on its own: one that throws is reported on stderr and the next still runs.
MIRVALE_APP_EXPORT void registerPlugins(const std::vector<PluginRegistration> &registrations);

// Documents-folder lookup, share facility, preferences store and URL opener, in that order.
[[nodiscard]] MIRVALE_APP_EXPORT std::vector<PluginRegistration> defaultPluginRegistrations();

} // namespace mirvale
