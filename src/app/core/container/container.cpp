/*
 * Fills the override table, releases the instances and lets a QML engine lead back to its
 * container. The engine carries a bare pointer without ownership, so the container must outlive
 * every use made through that pointer.
 */
#include "core/container/container.h"

#include "core/container/holder_base.h"

#include <QQmlEngine>
#include <QVariant>

namespace mirvale {

namespace {
constexpr const char *kEngineProperty = "_mirvale_container";
}

Container::Container(std::vector<Override> overrides)
{
    // When two overrides share a key, the later one in the list wins.
    for (auto &o : overrides)
        m_overrides[o.key] = std::move(o.create);
}

Container::~Container()
{
    // Services may depend on ones created before them: release in reverse order of creation.
    for (auto key = m_creationOrder.rbegin(); key != m_creationOrder.rend(); ++key)
        m_instances.erase(*key);
}

void Container::discardHolder(HolderBase *holder) { holder->discard(); }

void Container::attachTo(QQmlEngine *engine)
{
    engine->setProperty(kEngineProperty, QVariant::fromValue(static_cast<void *>(this)));
}

Container *Container::of(QQmlEngine *engine)
{
    return engine ? static_cast<Container *>(engine->property(kEngineProperty).value<void *>()) : nullptr;
}

Container *Container::of(const QObject *qmlObject) { return of(qmlEngine(qmlObject)); }

} // namespace mirvale
