/*
 * Makes the QML module known, ties a container to one engine and keeps the AppServices singleton
 * on the reader's script. Order matters: types are registered before the type lookup, and the
 * container is attached before the singleton is requested, so code run during its creation can
 * find it through Container::of().
 */
#include "container_attachment.h"

#include "core/container/container.h"
#include "core/presentation/app_services.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <QQmlEngine>

void qml_register_types_Mirvale();

namespace mirvale {

void registerQmlTypes()
{
    // Looking a type up before the module is registered leaves the engine a module without them.
    static const bool registered = [] {
        qml_register_types_Mirvale();
        return true;
    }();
    Q_UNUSED(registered)
}

void attachContainer(Container &container, QQmlEngine &engine)
{
    registerQmlTypes();
    container.attachTo(&engine);
    const int servicesType = qmlTypeId("Mirvale", 1, 0, "AppServices");
    auto *services = servicesType >= 0 ? engine.singletonInstance<AppServices *>(servicesType) : nullptr;
    if (!services)
        return;
    ScriptNotifier &script = container.read(scriptProvider);
    QObject::connect(&script, &ScriptNotifier::stateChanged, services,
                     [services, &script] { services->setScript(script.display()); });
    // The signal reports only later changes, so the current script is pushed once here.
    services->setScript(script.display());
}

} // namespace mirvale
