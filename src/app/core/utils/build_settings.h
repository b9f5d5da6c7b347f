#pragma once

#include <QString>

namespace mirvale {

// Build settings, each overridable at run time by the environment variable of the same name.
class BuildSettings
{
public:
    [[nodiscard]] static QString backendUrl();    // MIRVALE_BACKEND_URL, ends in /api
    [[nodiscard]] static QString recitationUrl(); // MIRVALE_RECITATION_URL
    [[nodiscard]] static QString productSite();   // MIRVALE_PRODUCT_SITE, host only
    [[nodiscard]] static QString ownerSite();     // MIRVALE_OWNER_SITE, host only
    [[nodiscard]] static QString developerSite(); // MIRVALE_DEVELOPER_SITE, host only
    [[nodiscard]] static QString contactEmail();  // MIRVALE_CONTACT_EMAIL
    // The program's own version, as the project declares it; not overridable.
    [[nodiscard]] static QString programVersion();
};

} // namespace mirvale
