#pragma once

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

namespace mirvale {

// An icon's outline as an image source. The image element then draws it from pixels made at the
// size it asks for (the screen's device pixels), the same with either renderer; the shape element
// came out cut at 150 % and not at all at 200 % with the software renderer.
class IconImage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The image provider's name in the engine's image:// URLs.
    static constexpr const char *kProviderName = "mirvale-icon";

    // Not default-constructible: Qt 6.4 would then make the singleton itself, without create().
    explicit IconImage(QObject *parent)
        : QObject(parent)
    {
    }
    // Made once per engine, on the first icon: installs the provider there.
    static IconImage *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // `outline` is a path in a 24-unit square, filled even-odd in `color`; empty for no outline. Not
    // static: a call from QML must go through the instance, so that the engine has the provider.
    Q_INVOKABLE [[nodiscard]] QUrl source(const QString &outline, const QColor &color) const;
    // The picture behind a source's id, `pixels` square (24 when not given).
    [[nodiscard]] static QImage render(const QString &id, QSize pixels);
};

} // namespace mirvale
