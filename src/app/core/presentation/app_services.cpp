#include "core/presentation/app_services.h"

#include "core/container/container.h"
#include "core/platform/window_manager.h"
#include "core/services/localization.h"

namespace mirvale {

AppServices::AppServices(Container *container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
}

AppServices *AppServices::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return new AppServices(Container::of(qmlEngine));
}

QString AppServices::t(const QString &key) const
{
    return m_container ? m_container->read(localizationProvider).translate(key) : key;
}

WindowManager *AppServices::windowManager() const
{
    return m_container ? &m_container->read(windowManagerProvider) : nullptr;
}

} // namespace mirvale
