/*
 * Answers each build setting from the environment if a value is given there, else from the
 * constant built into the program. The environment is read again on every call; the program
 * version bypasses it.
 */
#include "core/utils/build_settings.h"

#include "build_settings_values.h"

#include <QtGlobal>

namespace mirvale {

namespace {
// An unset variable and one set to nothing both give the built-in value, so the environment cannot
// blank a setting.
QString setting(const char *name, const char *builtIn)
{
    const QString fromEnv = qEnvironmentVariable(name);
    return fromEnv.isEmpty() ? QString::fromUtf8(builtIn) : fromEnv;
}
} // namespace

QString BuildSettings::backendUrl() { return setting("MIRVALE_BACKEND_URL", build::backendUrl); }
QString BuildSettings::recitationUrl() { return setting("MIRVALE_RECITATION_URL", build::recitationUrl); }
QString BuildSettings::productSite() { return setting("MIRVALE_PRODUCT_SITE", build::productSite); }
QString BuildSettings::ownerSite() { return setting("MIRVALE_OWNER_SITE", build::ownerSite); }
QString BuildSettings::developerSite() { return setting("MIRVALE_DEVELOPER_SITE", build::developerSite); }
QString BuildSettings::contactEmail() { return setting("MIRVALE_CONTACT_EMAIL", build::contactEmail); }
QString BuildSettings::programVersion() { return QString::fromUtf8(build::programVersion); }

} // namespace mirvale
