#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QString>

namespace mirvale {

enum class DeviceType { mobile, tablet, desktop };

// "DeviceType.mobile", "DeviceType.tablet", "DeviceType.desktop".
[[nodiscard]] QString toString(DeviceType type);

// The window's screen class and the scale factors derived from its width. Always made from the whole
// window's size, never from the space a piece of the interface gets, so every part classifies alike.
class ScreenConfig
{
    Q_GADGET
    QML_VALUE_TYPE(screenConfig)
    Q_PROPERTY(QSizeF screenSize READ screenSize CONSTANT FINAL)
    Q_PROPERTY(qreal devicePixelRatio READ devicePixelRatio CONSTANT FINAL)
    Q_PROPERTY(QSizeF constraints READ constraints CONSTANT FINAL)
    Q_PROPERTY(QString deviceType READ deviceTypeName CONSTANT FINAL)
    Q_PROPERTY(bool isMobile READ isMobile CONSTANT FINAL)
    Q_PROPERTY(bool isTablet READ isTablet CONSTANT FINAL)
    Q_PROPERTY(bool isDesktop READ isDesktop CONSTANT FINAL)
    Q_PROPERTY(qreal fontScaleFactor READ fontScaleFactor CONSTANT FINAL)
    Q_PROPERTY(qreal iconScaleFactor READ iconScaleFactor CONSTANT FINAL)
    Q_PROPERTY(qreal appBarHeight READ appBarHeight CONSTANT FINAL)
public:
    static constexpr qreal kTabletWidth = 600;
    static constexpr qreal kDesktopWidth = 950;

    ScreenConfig() = default;
    // screenSize is the window's logical size; constraints the space the wrapped content is laid out in.
    explicit ScreenConfig(QSizeF screenSize, qreal devicePixelRatio = 1.0, QSizeF constraints = {});

    [[nodiscard]] static DeviceType getDeviceType(qreal width);

    [[nodiscard]] QSizeF screenSize() const { return m_screenSize; }
    [[nodiscard]] qreal devicePixelRatio() const { return m_devicePixelRatio; }
    [[nodiscard]] QSizeF constraints() const { return m_constraints; }
    [[nodiscard]] DeviceType deviceType() const { return m_deviceType; }
    [[nodiscard]] QString deviceTypeName() const { return toString(m_deviceType); }
    [[nodiscard]] bool isMobile() const { return m_deviceType == DeviceType::mobile; }
    [[nodiscard]] bool isTablet() const { return m_deviceType == DeviceType::tablet; }
    [[nodiscard]] bool isDesktop() const { return m_deviceType == DeviceType::desktop; }
    [[nodiscard]] qreal fontScaleFactor() const;
    [[nodiscard]] qreal iconScaleFactor() const;
    // The title bar is taller when the window's shorter side is under 600 logical pixels.
    [[nodiscard]] qreal appBarHeight() const;

    bool operator==(const ScreenConfig &other) const;

private:
    QSizeF m_screenSize;
    qreal m_devicePixelRatio = 1.0;
    QSizeF m_constraints;
    DeviceType m_deviceType = DeviceType::mobile;
};

} // namespace mirvale
