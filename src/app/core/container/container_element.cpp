/*
 * Finds an element's container and triggers containerReady() once, either from setContainer() or
 * from QML's componentComplete(), whichever first has a container.
 */
#include "core/container/container_element.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"

namespace mirvale {

ContainerElement::ContainerElement(QObject *parent)
    : QObject(parent)
{
}

Container *ContainerElement::container() const
{
    if (!m_container)
        m_container = Container::of(this);
    return m_container;
}

void ContainerElement::setContainer(Container *container)
{
    m_container = container;
    becomeReady();
}

void ContainerElement::componentComplete()
{
    if (!container()) {
        qCWarning(lcApp, "%s: no container is attached to the QML engine", metaObject()->className());
        return;
    }
    becomeReady();
}

void ContainerElement::becomeReady()
{
    if (m_ready || !m_container)
        return;
    // Set before the call, so ready() already holds inside containerReady() and a nested call
    // returns early.
    m_ready = true;
    containerReady();
}

} // namespace mirvale
