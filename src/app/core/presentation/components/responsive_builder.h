#pragma once

#include "themes/screen_config.h"
#include "themes/dark_theme.h"
#include "themes/high_contrast_theme.h"

#include <QObject>
#include <QSizeF>

namespace mirvale {

// Recomputes the screen configuration and the theme made from it whenever the window's size changes,
// so everything bound to them follows the width at once.
class ResponsiveBuilder : public QObject
{
    Q_OBJECT
public:
    explicit ResponsiveBuilder(QObject *parent = nullptr);

    void setWindowSize(QSizeF size);
    void setDevicePixelRatio(qreal ratio);
    void setDark(bool dark);
    // The families of the reader's Chinese script: `controls` for every text style, which the
    // controls are set in, `reading` for the commentary's text. `notify` false while the theme is
    // being read (the first time they are known).
    void setTextFamilies(const QString &controls, const QString &reading, bool notify = true);
    [[nodiscard]] bool dark() const { return m_dark; }
    void setHighContrast(bool highContrast);
    [[nodiscard]] bool highContrast() const { return m_highContrast; }
    [[nodiscard]] QSizeF windowSize() const { return m_config.screenSize(); }
    [[nodiscard]] qreal devicePixelRatio() const { return m_config.devicePixelRatio(); }
    [[nodiscard]] const ScreenConfig &config() const { return m_config; }
    [[nodiscard]] const LightTheme &theme() const { return m_theme; }

signals:
    void changed();

private:
    void rebuild(QSizeF size, qreal ratio);

    ScreenConfig m_config;
    [[nodiscard]] LightTheme build() const;

    bool m_dark = false;
    QString m_interfaceFamily;
    QString m_readingFamily;
    bool m_highContrast = false;
    LightTheme m_theme;
};

} // namespace mirvale
