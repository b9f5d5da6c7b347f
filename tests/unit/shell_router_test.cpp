/*
 * Checks how AppRouter turns a route name and its argument into a Route: the page address, the
 * properties handed to the page and the kind of transition. Most tests give the router a locator
 * from withScreens(), which knows three invented screen addresses or none, so they do not depend
 * on real QML files; the last test uses the router's default locator. Three outcomes are kept
 * apart: a defined route, the unknown-route page, and std::invalid_argument for an argument of the
 * wrong type.
 */
#include "router.h"

#include <QtTest>

#include <stdexcept>

using namespace mirvale;

namespace {

// These addresses are only compared and never loaded, so no such files have to exist.
const QUrl kChapterScreen(QStringLiteral("qrc:/qt/qml/Mirvale/features/x/ChapterScreen.qml"));
const QUrl kRangeScreen(QStringLiteral("qrc:/qt/qml/Mirvale/features/x/RangeNavigatorScreen.qml"));
const QUrl kSearchScreen(QStringLiteral("qrc:/qt/qml/Mirvale/features/x/SearchScreen.qml"));

// With present false it acts as a program that contains none of the screens. An empty URL is the
// locator's answer for a type it cannot find.
AppRouter::ComponentLocator withScreens(bool present)
{
    // The flag is captured by value because the returned function is called after withScreens()
    // has ended.
    return [present](const QString &type) -> QUrl {
        if (!present)
            return {};
        if (type == QLatin1String("ChapterScreen"))
            return kChapterScreen;
        if (type == QLatin1String("RangeNavigatorScreen"))
            return kRangeScreen;
        if (type == QLatin1String("SearchScreen"))
            return kSearchScreen;
        return {};
    };
}

} // namespace

class RouterTest : public QObject
{
    Q_OBJECT
private slots:
    void routeTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QUrl>("page");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("kind");
        QTest::newRow("/ is chapter 1") << "/" << QVariant() << kChapterScreen << "chapterNumber" << QVariant(1)
                                        << int(RouteKind::standard);
        // The start page is fixed: an argument of 7 still opens chapter 1, so nothing passed along
        // with this name can change it.
        QTest::newRow("/ ignores its argument")
            << "/" << QVariant(7) << kChapterScreen << "chapterNumber" << QVariant(1) << int(RouteKind::standard);
        QTest::newRow("/chapter") << "/chapter" << QVariant(114) << kChapterScreen << "chapterNumber" << QVariant(114)
                                  << int(RouteKind::noTransition);
        // Numbers from QML may arrive as doubles. A whole one such as 2.0 is accepted and handed
        // on as 2, while 2.5 is refused further down.
        QTest::newRow("/chapter from a QML number") << "/chapter" << QVariant(2.0) << kChapterScreen << "chapterNumber"
                                                    << QVariant(2) << int(RouteKind::noTransition);
        QTest::newRow("/range") << "/range" << QVariant(qlonglong(556)) << kRangeScreen << "rangeId" << QVariant(556)
                                << int(RouteKind::standard);
        // The text reaches the page with its outer spaces; trimming, if wanted, is not the
        // router's task.
        QTest::newRow("/search keeps spaces")
            << "/search" << QVariant(QStringLiteral("  光明 ")) << kSearchScreen << "searchText"
            << QVariant(QStringLiteral("  光明 ")) << int(RouteKind::fullScreenDialog);
        // An empty text is a valid argument, unlike no argument at all, which throws.
        QTest::newRow("/search with empty text") << "/search" << QVariant(QString()) << kSearchScreen << "searchText"
                                                 << QVariant(QString()) << int(RouteKind::fullScreenDialog);
    }

    void routeTable()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, argument);
        QFETCH(QUrl, page);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(int, kind);
        const Route route = AppRouter(withScreens(true)).generateRoute({name, argument});
        QVERIFY(route.defined);
        QCOMPARE(route.name, name);
        QCOMPARE(route.pageUrl, page);
        // With exactly one property allowed, an extra one set by the router fails here, and a
        // misnamed one fails at the next check, where the lookup gives an invalid value.
        QCOMPARE(route.pageProperties.size(), 1);
        QCOMPARE(route.pageProperties.value(property), value);
        // The kind travels through the table as an int, so the enum needs no registration as a
        // column type.
        QCOMPARE(int(route.kind), kind);
    }

    // Going to a verse opens its range with that verse to spotlight.
    void rangeWithAVerse()
    {
        // The map form of the argument needs both keys. The verse is a double here, as QML may
        // send it, and must reach the page as 2 under the name spotlightVerse.
        const QVariantMap argument{{QStringLiteral("rangeId"), qlonglong(556)}, {QStringLiteral("verse"), 2.0}};
        const Route route = AppRouter(withScreens(true)).generateRoute({QStringLiteral("/range"), argument});
        QVERIFY(route.defined);
        QCOMPARE(route.pageUrl, kRangeScreen);
        QCOMPARE(route.pageProperties,
                 (QVariantMap{{QStringLiteral("rangeId"), 556}, {QStringLiteral("spotlightVerse"), 2}}));
        QCOMPARE(route.kind, RouteKind::standard);
    }

    void undefinedRoutes_data()
    {
        QTest::addColumn<bool>("screensPresent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("argument");
        QTest::newRow("unknown name") << true << "/nowhere" << QVariant(3);
        // Names are matched exactly: a different case or a trailing slash makes another, unknown
        // name.
        QTest::newRow("names are case-sensitive") << true << "/Chapter" << QVariant(3);
        QTest::newRow("no trailing slash tolerance") << true << "/range/" << QVariant(3);
        QTest::newRow("empty name") << true << "" << QVariant();
        // From here on the names are known and the arguments fit, but the locator finds no screen.
        // That leads to the same page as an unknown name.
        QTest::newRow("screen not in the program: /") << false << "/" << QVariant();
        QTest::newRow("screen not in the program: /chapter") << false << "/chapter" << QVariant(5);
        QTest::newRow("screen not in the program: /search") << false << "/search" << QVariant(QStringLiteral("a"));
    }

    // Every such route is the centred "No route defined for " page, as a standard page route.
    void undefinedRoutes()
    {
        QFETCH(bool, screensPresent);
        QFETCH(QString, name);
        QFETCH(QVariant, argument);
        const Route route = AppRouter(withScreens(screensPresent)).generateRoute({name, argument});
        QVERIFY(!route.defined);
        QCOMPARE(route.kind, RouteKind::standard);
        QCOMPARE(route.pageUrl, QUrl(QStringLiteral("qrc:/qt/qml/Mirvale/UnknownRoutePage.qml")));
        // The name is appended exactly as requested, so for the empty name the text simply ends
        // after the space.
        QCOMPARE(route.pageProperties.value(QStringLiteral("text")).toString(),
                 QStringLiteral("No route defined for ") + name);
    }

    void wrongArgumentTypesAreProgrammingErrors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("argument");
        QTest::newRow("/chapter with text") << "/chapter" << QVariant(QStringLiteral("2"));
        QTest::newRow("/chapter with a fraction") << "/chapter" << QVariant(2.5);
        QTest::newRow("/chapter with nothing") << "/chapter" << QVariant();
        QTest::newRow("/range with text") << "/range" << QVariant(QStringLiteral("9"));
        // 1 shifted by 40 does not fit a 32-bit int. It has to be refused rather than cut down to
        // some other range id.
        QTest::newRow("/range too large") << "/range" << QVariant(qlonglong(1) << 40);
        QTest::newRow("/range with a verse but no range")
            << "/range" << QVariant(QVariantMap{{QStringLiteral("verse"), 3}});
        // Without a verse the plain number is the form to use; a map with only one of its two keys
        // is an error, whichever key is left out.
        QTest::newRow("/range with a range but no verse")
            << "/range" << QVariant(QVariantMap{{QStringLiteral("rangeId"), 3}});
        QTest::newRow("/range with a verse as text")
            << "/range"
            << QVariant(QVariantMap{{QStringLiteral("rangeId"), 3}, {QStringLiteral("verse"), QStringLiteral("2")}});
        QTest::newRow("/search with a number") << "/search" << QVariant(5);
        QTest::newRow("/search with nothing") << "/search" << QVariant();
    }

    void wrongArgumentTypesAreProgrammingErrors()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, argument);
        // Run with and without the screens, because the argument must be checked even when the
        // page cannot be found. Otherwise a caller's mistake would be hidden behind the
        // unknown-route page.
        for (const bool present : {true, false})
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                     (void)AppRouter(withScreens(present)).generateRoute({name, argument}));
    }

    // The real locator finds the module's own QML files by type name and nothing else.
    void moduleLocatorFindsModuleFiles()
    {
        const AppRouter router;
        // The type name alone is enough: the two files checked lie at different depths of the
        // module, one in a subfolder and one at its root.
        QCOMPARE(router.componentUrl(QStringLiteral("CustomScreen")),
                 QUrl(QStringLiteral("qrc:/qt/qml/Mirvale/core/presentation/components/CustomScreen.qml")));
        QCOMPARE(router.componentUrl(QStringLiteral("DesktopApp")),
                 QUrl(QStringLiteral("qrc:/qt/qml/Mirvale/DesktopApp.qml")));
        const QUrl fallback(QStringLiteral("qrc:/fallback.qml"));
        // The fallback is returned unchanged when the type is not found; without one, the answer
        // is an empty URL.
        QCOMPARE(router.componentUrl(QStringLiteral("NoSuchScreenAnywhere"), fallback), fallback);
        QVERIFY(router.componentUrl(QStringLiteral("NoSuchScreenAnywhere")).isEmpty());
        // The same file as the unknown-route address, in the path form that QFile reads. It must
        // really be in the resources, since it is the page shown when another cannot be found.
        QVERIFY(QFile::exists(QStringLiteral(":/qt/qml/Mirvale/UnknownRoutePage.qml")));
    }
};

// Routing only handles names, values and addresses and creates no page, so no GUI application is
// needed.
QTEST_GUILESS_MAIN(RouterTest)
#include "shell_router_test.moc"
