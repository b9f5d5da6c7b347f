#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

namespace mirvale {

// The system's own file dialog, called directly where Qt's QML dialogs are not part of the program
// (the Windows build). Elsewhere `available` is false and the QML FileDialog serves.
class SystemFileDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool available READ available CONSTANT FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] static bool available();
    // A file to save to (saving) or to open, chosen in a modal dialog over the active window; an empty
    // URL when the reader cancels. filterName names the files of `suffix` (without its dot), which a
    // saved name gets when typed without one.
    Q_INVOKABLE QUrl choose(bool saving, const QString &title, const QString &filterName, const QString &suffix,
                            const QUrl &suggested);
};

} // namespace mirvale
