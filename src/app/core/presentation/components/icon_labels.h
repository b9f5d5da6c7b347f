#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace mirvale {

// The translation key that names an icon button by its icon, for its tooltip and screen readers.
class IconLabels : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // Empty for an icon without a name of its own.
    Q_INVOKABLE static QString keyFor(const QString &iconName);
};

} // namespace mirvale
