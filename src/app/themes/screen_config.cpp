#include "themes/screen_config.h"

#include <algorithm>
#include <cmath>

namespace mirvale {

namespace {

// Narrow windows scale with their width, clamped at 1100. fmin ignores a NaN width, so a window that
// reports no width gets the clamped factor instead of a NaN text size.
qreal widthScale(DeviceType type, qreal width)
{
    const qreal clamped = std::fmin(width, qreal(1100));
    if (type == DeviceType::tablet)
        return clamped / 1000 * 1.6;
    return clamped / 1000 * (clamped >= 300 ? 2.5 : 2.6);
}

} // namespace

QString toString(DeviceType type)
{
    switch (type) {
    case DeviceType::mobile: return QStringLiteral("DeviceType.mobile");
    case DeviceType::tablet: return QStringLiteral("DeviceType.tablet");
    case DeviceType::desktop: return QStringLiteral("DeviceType.desktop");
    }
    return {};
}

ScreenConfig::ScreenConfig(QSizeF screenSize, qreal devicePixelRatio, QSizeF constraints)
    : m_screenSize(screenSize)
    , m_devicePixelRatio(devicePixelRatio)
    , m_constraints(constraints.isValid() ? constraints : screenSize)
    , m_deviceType(getDeviceType(screenSize.width()))
{
}

DeviceType ScreenConfig::getDeviceType(qreal width)
{
    // A NaN width fails both comparisons and lands on mobile.
    if (width >= kTabletWidth && width < kDesktopWidth)
        return DeviceType::tablet;
    if (width >= kDesktopWidth)
        return DeviceType::desktop;
    return DeviceType::mobile;
}

qreal ScreenConfig::fontScaleFactor() const
{
    const qreal width = m_screenSize.width();
    if (m_deviceType != DeviceType::desktop)
        return widthScale(m_deviceType, width);
    if (width < 1600)
        return 0.95;
    if (width < 2000)
        return 0.98;
    return 1.0;
}

qreal ScreenConfig::iconScaleFactor() const
{
    return m_deviceType == DeviceType::desktop ? 1.0 : widthScale(m_deviceType, m_screenSize.width());
}

qreal ScreenConfig::appBarHeight() const
{
    return std::min(m_screenSize.width(), m_screenSize.height()) < 600 ? 70 : 56;
}

bool ScreenConfig::operator==(const ScreenConfig &other) const
{
    return m_screenSize == other.m_screenSize && m_devicePixelRatio == other.m_devicePixelRatio
        && m_constraints == other.m_constraints && m_deviceType == other.m_deviceType;
}

} // namespace mirvale
