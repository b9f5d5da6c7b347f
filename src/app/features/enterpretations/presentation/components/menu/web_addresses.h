#pragma once

#include <QString>

namespace mirvale {

// The web pages the program links to, all https on hosts from the build settings.
class WebAddresses
{
public:
    WebAddresses() = delete;

    [[nodiscard]] static QString productSite();     // root, no path
    [[nodiscard]] static QString ownerArabicHome(); // "/ar"
    [[nodiscard]] static QString ownerAboutPage();  // "/ar/page/about"
    [[nodiscard]] static QString developerSite();   // root, no path

    // "https://" and the host, without a trailing slash whatever the setting holds.
    [[nodiscard]] static QString secureRoot(const QString &host);
};

} // namespace mirvale
