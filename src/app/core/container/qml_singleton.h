#pragma once

#include "core/container/container.h"
#include "core/diagnostics/log_categories.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtGlobal>

namespace mirvale {

// The container's one instance of a provider as a QML singleton (the type's static create()). The
// container owns it, so the engine must never delete it.
template<class T>
T *qmlSingleton(QQmlEngine *engine, const Provider<T> &provider)
{
    Container *container = Container::of(engine);
    if (!container) {
        qCWarning(lcApp, "%s: no container is attached to the QML engine", provider.name);
        return nullptr;
    }
    T *instance = &container->read(provider);
    QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
    return instance;
}

} // namespace mirvale
