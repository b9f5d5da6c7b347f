#pragma once

#include <QObject>
#include <QQmlEngine>

namespace mirvale {

class Container;
class WindowManager;

// What QML reaches of the application: translations and the window manager.
class AppServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(mirvale::WindowManager *windowManager READ windowManager CONSTANT FINAL)
public:
    explicit AppServices(Container *container, QObject *parent = nullptr);
    static AppServices *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // The Chinese text of a translation key.
    Q_INVOKABLE QString t(const QString &key) const;
    [[nodiscard]] WindowManager *windowManager() const;

private:
    Container *m_container;
};

} // namespace mirvale
