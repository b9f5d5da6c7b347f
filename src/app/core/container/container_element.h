#pragma once

#include "app_export.h"

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>

namespace mirvale {

class Container;

// Base of the C++ elements that QML creates and that read the root container, found through the
// element's engine (outside QML it is handed in with setContainer()). containerReady() runs once the
// element is complete and its container known; from then on ready() holds.
class MIRVALE_APP_EXPORT ContainerElement : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    // Known to QML as the elements' base; they name it mirvale::ContainerElement in full, as Qt 6.4's
    // type registrar finds a base only by that name.
    QML_ANONYMOUS
    Q_INTERFACES(QQmlParserStatus)
public:
    explicit ContainerElement(QObject *parent = nullptr);

    void setContainer(Container *container);
    // Found on first use: bindings may ask before the element is complete. Null without a container.
    [[nodiscard]] Container *container() const;
    [[nodiscard]] bool ready() const { return m_ready; }

    void classBegin() override {}
    void componentComplete() override;

protected:
    virtual void containerReady() {}

private:
    void becomeReady();

    mutable Container *m_container = nullptr;
    bool m_ready = false;
};

} // namespace mirvale
