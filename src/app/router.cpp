/*
 * Turns a route name and its loosely typed argument into a Route holding a page URL and initial
 * properties. generateRoute picks the screen and has the argument checked, then screenRoute asks
 * the locator for the screen's QML file. An unknown name and a screen without a file both end in
 * undefinedRoute, while a bad argument throws instead. The default locator keeps its lookups in a
 * process-wide cache.
 */
#include "router.h"
#include "route_names.h"

#include <QDirIterator>
#include <QHash>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace mirvale {

namespace {

const QString kModuleRoot = QStringLiteral(":/qt/qml/Mirvale");
const QUrl kUndefinedRoutePage(QStringLiteral("qrc:/qt/qml/Mirvale/UnknownRoutePage.qml"));

// An integer: ints of any width, or a whole number that QML delivered as a double.
std::optional<int> integerValue(const QVariant &value)
{
    // The type is tested before any conversion because QVariant would also turn a string such as
    // "5" into a number; here that string ends as nullopt.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        // A qlonglong of 3000000000 lies above the int maximum of 2147483647 and is refused rather
        // than cut down.
        if (ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return int(n);
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // 2.0 passes and 2.5 fails, since trunc gives 2. The range test must come before the cast:
        // converting an out-of-range double to int is undefined.
        if (std::isfinite(d) && std::trunc(d) == d && d >= std::numeric_limits<int>::min()
            && d <= std::numeric_limits<int>::max())
            return int(d);
        break;
    }
    default: break;
    }
    return std::nullopt;
}

int integerArgument(const RouteSettings &settings)
{
    if (const std::optional<int> n = integerValue(settings.arguments))
        return *n;
    throw std::invalid_argument(QStringLiteral("route %1 needs an integer argument").arg(settings.name).toStdString());
}

// A range id, or a map of the range id and the verse to spotlight in it.
QVariantMap rangeProperties(const RouteSettings &settings)
{
    const QString rangeId = QStringLiteral("rangeId");
    // Whatever is not a map must be a bare id, so a wrong type here is reported as a missing
    // integer argument.
    if (settings.arguments.typeId() != QMetaType::QVariantMap)
        return {{rangeId, integerArgument(settings)}};
    const QVariantMap map = settings.arguments.toMap();
    // A missing key yields an invalid QVariant and so nullopt, the same as a wrong type. With
    // rangeId 3 and verse 7.0 the page gets rangeId 3 and spotlightVerse 7.
    const std::optional<int> id = integerValue(map.value(rangeId));
    const std::optional<int> verse = integerValue(map.value(QStringLiteral("verse")));
    if (!id || !verse)
        throw std::invalid_argument(
            QStringLiteral("route %1 needs a range id and a verse").arg(settings.name).toStdString());
    return {{rangeId, *id}, {QStringLiteral("spotlightVerse"), *verse}};
}

QString stringArgument(const RouteSettings &settings)
{
    // No conversion is tried, so a number is refused; an empty string is accepted.
    if (settings.arguments.typeId() != QMetaType::QString)
        throw std::invalid_argument(
            QStringLiteral("route %1 needs a string argument").arg(settings.name).toStdString());
    return settings.arguments.toString();
}

} // namespace

AppRouter::AppRouter(ComponentLocator locator)
    : m_locate(std::move(locator))
{
}

AppRouter::ComponentLocator AppRouter::moduleComponentLocator()
{
    return [](const QString &typeName) -> QUrl {
        // The module's resources do not change while the program runs; look each name up once.
        static QHash<QString, QUrl> found;
        // The cache is shared by every locator this method returns, and a cached empty URL counts
        // as a hit.
        if (auto it = found.constFind(typeName); it != found.constEnd())
            return *it;
        QUrl url;
        const QString fileName = typeName + QStringLiteral(".qml");
        // The first match wins, so a file name should occur only once below the module root.
        QDirIterator it(kModuleRoot, {fileName}, QDir::Files, QDirIterator::Subdirectories);
        if (it.hasNext()) {
            const QString path = it.next(); // ":/qt/qml/Mirvale/…"
            // The path already starts with ":/", so the prefix makes it "qrc:/qt/qml/Mirvale/...",
            // the form a QUrl needs.
            url = QUrl(QStringLiteral("qrc") + path);
        }
        // Misses are stored too, which saves walking the resources again for an absent screen.
        found.insert(typeName, url);
        return url;
    };
}

QString AppRouter::undefinedRouteText(const QString &name) { return QStringLiteral("No route defined for ") + name; }

QUrl AppRouter::componentUrl(const QString &typeName, const QUrl &fallback) const
{
    // Calling an empty std::function would throw, so a router without a locator treats every
    // component as absent.
    const QUrl url = m_locate ? m_locate(typeName) : QUrl();
    return url.isEmpty() ? fallback : url;
}

Route AppRouter::undefinedRoute(const QString &name)
{
    Route route;
    route.name = name;
    route.kind = RouteKind::standard;
    // The URL is fixed and bypasses the locator, so this page does not depend on a lookup that may
    // just have failed.
    route.pageUrl = kUndefinedRoutePage;
    route.pageProperties = {{QStringLiteral("text"), undefinedRouteText(name)}};
    route.defined = false;
    return route;
}

Route AppRouter::screenRoute(const QString &name, const QString &typeName, QVariantMap properties, RouteKind kind) const
{
    const QUrl url = componentUrl(typeName);
    if (url.isEmpty())
        return undefinedRoute(name);
    Route route;
    route.name = name;
    route.kind = kind;
    route.pageUrl = url;
    route.pageProperties = std::move(properties);
    route.defined = true;
    return route;
}

Route AppRouter::generateRoute(const RouteSettings &settings) const
{
    const QString &name = settings.name;
    // Any argument passed with the home route is ignored; it opens chapter 1.
    if (name == routes::home)
        return screenRoute(name, QStringLiteral("ChapterScreen"), {{QStringLiteral("chapterNumber"), 1}},
                           RouteKind::standard);
    // The argument is checked before screenRoute runs, so a wrong type throws even when the screen
    // is absent.
    if (name == routes::chapter)
        return screenRoute(name, QStringLiteral("ChapterScreen"),
                           {{QStringLiteral("chapterNumber"), integerArgument(settings)}}, RouteKind::noTransition);
    if (name == routes::range)
        return screenRoute(name, QStringLiteral("RangeNavigatorScreen"), rangeProperties(settings),
                           RouteKind::standard);
    if (name == routes::search)
        // The search screen makes its own scroll position controller, one per page.
        return screenRoute(name, QStringLiteral("SearchScreen"),
                           {{QStringLiteral("searchText"), stringArgument(settings)}}, RouteKind::fullScreenDialog);
    return undefinedRoute(name);
}

} // namespace mirvale
