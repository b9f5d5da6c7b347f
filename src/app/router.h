#pragma once

#include "app_export.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace mirvale {

// How a page comes in: the toolkit's standard page transition, none at all, or a full-screen dialog.
enum class RouteKind { standard, noTransition, fullScreenDialog };

struct RouteSettings
{
    QString name;
    QVariant arguments;
};

// What a navigator shows for a route: the page component and its initial properties. Every page is
// shown inside CustomScreen (title bar and back arrow).
struct Route
{
    QString name;
    RouteKind kind = RouteKind::standard;
    QUrl pageUrl;
    QVariantMap pageProperties;
    // False when the name is not in the table or its screen is not part of the program.
    bool defined = false;
};

// Turns route names into pages. Screens are QML files of the module found by type name, so a screen
// that is not (yet) part of the program yields the page for an undefined route. Page properties:
//   "/"         ChapterScreen         { chapterNumber: 1 }
//   "/chapter"  ChapterScreen         { chapterNumber: <int> }        no transition
//   "/range"    RangeNavigatorScreen  { rangeId: <int> }
//                                     or, for { rangeId: <int>, verse: <int> } (go to a verse),
//                                     { rangeId: <int>, spotlightVerse: <int> }
//   "/search"   SearchScreen          { searchText: <string> }        full-screen dialog
//   other       UnknownRoutePage      { text: "No route defined for " + name }
class MIRVALE_APP_EXPORT AppRouter
{
public:
    // The URL of the module's QML file for a type name, or an empty URL when there is none.
    using ComponentLocator = std::function<QUrl(const QString &typeName)>;

    explicit AppRouter(ComponentLocator locator = moduleComponentLocator());

    // Throws std::invalid_argument when a route gets an argument of the wrong type (a programming error).
    [[nodiscard]] Route generateRoute(const RouteSettings &settings) const;

    // The URL of a component of the module, or the fallback when the module lacks it.
    [[nodiscard]] QUrl componentUrl(const QString &typeName, const QUrl &fallback = {}) const;

    [[nodiscard]] static QString undefinedRouteText(const QString &name);
    // Finds "<typeName>.qml" anywhere in the module's resources.
    [[nodiscard]] static ComponentLocator moduleComponentLocator();

private:
    [[nodiscard]] Route screenRoute(const QString &name, const QString &typeName, QVariantMap properties,
                                    RouteKind kind) const;
    [[nodiscard]] static Route undefinedRoute(const QString &name);

    ComponentLocator m_locate;
};

} // namespace mirvale
