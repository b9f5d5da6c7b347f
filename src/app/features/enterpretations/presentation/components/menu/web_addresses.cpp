/*
 * Builds the https addresses of the linked sites by running each host setting through secureRoot()
 * and adding a fixed path where the page has one.
 */
#include "features/enterpretations/presentation/components/menu/web_addresses.h"

#include "core/utils/build_settings.h"

namespace mirvale {

QString WebAddresses::secureRoot(const QString &host)
{
    QString bare = host.trimmed();
    // A setting written with its scheme or a trailing slash still gives one https address.
    for (const QLatin1String scheme : {QLatin1String("https://"), QLatin1String("http://")}) {
        if (bare.startsWith(scheme, Qt::CaseInsensitive)) {
            // The scheme is dropped, not kept, so a setting that says http comes out as https too.
            bare = bare.mid(scheme.size());
            break;
        }
    }
    // Repeats until no slash is left: "host//" gives "host", so an appended "/ar" never follows a
    // second slash.
    while (bare.endsWith(QLatin1Char('/')))
        bare.chop(1);
    return QStringLiteral("https://") + bare;
}

QString WebAddresses::productSite() { return secureRoot(BuildSettings::productSite()); }
QString WebAddresses::ownerArabicHome() { return secureRoot(BuildSettings::ownerSite()) + QStringLiteral("/ar"); }
QString WebAddresses::ownerAboutPage()
{
    return secureRoot(BuildSettings::ownerSite()) + QStringLiteral("/ar/page/about");
}
QString WebAddresses::developerSite() { return secureRoot(BuildSettings::developerSite()); }

} // namespace mirvale
