/*
 * Gives QML a single object through which it reaches navigation, sheets, toasts, translations and
 * the window manager. Service lookups go through container(), and most callers have a fallback for
 * when none is attached. Navigation calls instead use requireNavigation(), which throws, and the
 * exception is turned into a logged warning before it can reach the engine. create() also installs
 * a translator that answers qsTr() from the same translations as t(); the destructor takes it out
 * again.
 */
#include "core/presentation/app_services.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/platform/window_manager.h"
#include "core/presentation/components/dots_loading.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"
#include "themes/app_fonts.h"

#include <QCoreApplication>
#include <QDebug>

#include <functional>
#include <stdexcept>

namespace mirvale {

namespace {

// An already finished task, so QML that waits for a failed call still gets its answer: an
// undefined value.
QCoro::Task<QVariant> nothing() { co_return QVariant(); }

// QML callers get a warning instead of an exception escaping into the engine.
template<class F>
QCoro::QmlTask guarded(const char *what, F &&start)
{
    // Covers what start() itself throws, such as the missing container. An exception that a
    // coroutine stores in its task does not pass through here.
    try {
        return start();
    } catch (const std::exception &e) {
        qCWarning(lcNavigation).noquote()
            << QString::fromLatin1(what) + QStringLiteral(" failed: ") + QString::fromUtf8(e.what());
        return nothing();
    }
}

} // namespace

AppServices::AppServices(Container *container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
    connect(&m_responsive, &ResponsiveBuilder::changed, this, &AppServices::screenConfigChanged);
}

namespace {
// qsTr("key") in the QML answered from the translations; what they lack is left to Qt.
class KeyTranslator : public QTranslator
{
public:
    // Takes a function, not a pointer, because the container may not exist yet when the translator
    // is installed.
    explicit KeyTranslator(std::function<Container *()> container)
        : m_container(std::move(container))
    {
    }
    // With no translation file loaded the base class would answer true, and Qt would then send no
    // language change event on installation.
    [[nodiscard]] bool isEmpty() const override { return false; }
    [[nodiscard]] QString translate(const char *, const char *sourceText, const char *, int) const override
    {
        Container *c = m_container();
        // A null string tells Qt to try the next translator and finally the source text; an empty
        // but non-null one would count as a translation. Only the key is looked up; context and
        // plural count play no part.
        return c ? c->read(localizationProvider).find(QString::fromUtf8(sourceText)).value_or(QString()) : QString();
    }

private:
    std::function<Container *()> m_container;
};
} // namespace

AppServices::~AppServices()
{
    // Only an object made by create() has a translator.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

AppServices *AppServices::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    auto *services = new AppServices(Container::of(qmlEngine));
    services->m_engine = qmlEngine;
    // Capturing the raw pointer works because `services` owns the translator and removes it in its
    // destructor.
    services->m_translator = std::make_unique<KeyTranslator>([services] { return services->container(); });
    QCoreApplication::installTranslator(services->m_translator.get());
    return services;
}

Container *AppServices::container() const
{
    // The container may be attached to the engine after the singleton was first used.
    return m_container ? m_container : Container::of(m_engine.data());
}

QString AppServices::t(const QString &key) const
{
    Container *c = container();
    // Without a container the key itself is shown.
    return c ? c->read(localizationProvider).translate(key) : key;
}

void AppServices::setScript(ChineseDisplay display)
{
    m_responsive.setTextFamilies(interfaceFamily(display), textFamily(display));
    // Bindings that use qsTr() keep their evaluated text until the engine is told to refresh them.
    // The font families are set first, so the refreshed texts meet the new fonts.
    if (m_engine)
        m_engine->retranslate();
}

WindowManager *AppServices::windowManager() const
{
    Container *c = container();
    return c ? &c->read(windowManagerProvider) : nullptr;
}

NavigationService *AppServices::navigation() const
{
    Container *c = container();
    return c ? &c->read(navigationServiceProvider) : nullptr;
}

ToastController *AppServices::toasts() const
{
    Container *c = container();
    return c ? c->read(contextServiceProvider).toasts() : nullptr;
}

NavigationService &AppServices::requireNavigation() const
{
    // Turns the null of navigation() into an exception, so that callers handle a missing container
    // and a failed navigation in one place.
    NavigationService *nav = navigation();
    if (!nav)
        throw std::logic_error("no container is attached to the QML engine");
    return *nav;
}

QString AppServices::locale() const { return QString::fromLatin1(Localization::kLocale); }

QCoro::QmlTask AppServices::pushNamed(const QString &name, const QVariant &argument)
{
    return guarded("Opening a page", [&] { return requireNavigation().pushNamed(name, argument); });
}

QCoro::QmlTask AppServices::pushNamedAndRemoveAll(const QString &name, const QVariant &argument)
{
    return guarded("Opening a page", [&] { return requireNavigation().pushNamedAndRemoveAll(name, argument); });
}

bool AppServices::pop(const QVariant &result)
{
    try {
        return requireNavigation().pop(result);
    } catch (const std::exception &e) {
        qCWarning(lcNavigation) << "Going back failed:" << e.what();
        // A failure looks like any other false to QML; only the log tells them apart.
        return false;
    }
}

QCoro::QmlTask AppServices::showSheet(const QUrl &componentUrl, const QVariantMap &properties,
                                      const QVariantMap &options)
{
    // Keys that are absent leave the defaults of SheetOptions. Without the contains() checks a
    // missing "barrierDismissible" would read as false and a missing "barrierColor" as an invalid
    // colour.
    SheetOptions sheetOptions;
    if (options.contains(QStringLiteral("barrierDismissible")))
        sheetOptions.barrierDismissible = options.value(QStringLiteral("barrierDismissible")).toBool();
    if (options.contains(QStringLiteral("barrierColor")))
        sheetOptions.barrierColor = options.value(QStringLiteral("barrierColor")).value<QColor>();
    return guarded("Opening a sheet",
                   [&] { return requireNavigation().showSheet(componentUrl, properties, sheetOptions); });
}

void AppServices::popBottomSheet(const QVariant &result)
{
    try {
        requireNavigation().popBottomSheet(result);
    } catch (const std::exception &e) {
        qCWarning(lcNavigation) << "Closing a sheet failed:" << e.what();
    }
}

int AppServices::showToast(const QString &message)
{
    Container *c = container();
    // 0 means that no container was there to show the toast.
    return c ? c->read(contextServiceProvider).showToast(message) : 0;
}

QUrl AppServices::componentUrl(const QString &typeName, const QUrl &fallback) const
{
    NavigationService *nav = navigation();
    // The caller's own URL serves while no router can be reached.
    return nav ? nav->router().componentUrl(typeName, fallback) : fallback;
}

qreal AppServices::dotScale(qreal phase, int index) const { return dotsLoadingScale(phase, index); }

void AppServices::attachContentNavigator(QQuickItem *navigator)
{
    try {
        // Uses navigation(), not requireNavigation(): a missing container is passed over silently
        // here, and only a mount that throws is logged.
        if (NavigationService *nav = navigation())
            nav->attachContentNavigator(navigator);
    } catch (const std::exception &e) {
        qCWarning(lcNavigation) << "Mounting the content navigator failed:" << e.what();
    }
}

void AppServices::attachRootNavigator(QQuickItem *navigator)
{
    if (NavigationService *nav = navigation())
        nav->attachRootNavigator(navigator);
}

} // namespace mirvale
