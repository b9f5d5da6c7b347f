#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace mirvale {

// Where a keyboard scroll takes a page: by a line, by a screen less a line, to the top or to the end,
// never past either end.
class PageScroll : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr double kLine = 60;

    using QObject::QObject;

    // action: "lineUp", "lineDown", "pageUp", "pageDown", "top", "bottom"; anything else stays put.
    // The geometry is a Flickable's (contentY runs from originY - topMargin).
    Q_INVOKABLE static double target(const QString &action, double contentY, double originY, double contentHeight,
                                     double height, double topMargin, double bottomMargin);
};

} // namespace mirvale
