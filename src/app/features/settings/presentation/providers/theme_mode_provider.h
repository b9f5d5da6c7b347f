#pragma once

#include "core/container/holder_base.h"
#include "core/container/provider.h"
#include "themes/theme_mode.h"

#include <QCoro/QCoroTask>
#include <QQmlEngine>

#include <functional>

namespace mirvale {

class Container;

// The reader's page colours (light, dark, the system's or high contrast), persisted under
// "theme_mode". Following the system honours its high-contrast mode where it has one.
class ThemeModeNotifier : public HolderBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ThemeSetting)
    QML_SINGLETON
    Q_PROPERTY(int mode READ modeIndex NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool dark READ dark NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY stateChanged FINAL)
public:
    static constexpr const char *kStorageKey = "theme_mode";
    using SystemScheme = std::function<std::optional<bool>()>;

    explicit ThemeModeNotifier(Container &container, SystemScheme systemScheme = systemPrefersDark,
                               SystemScheme systemContrast = systemHighContrast);
    // QML reads the container's one instance: `ThemeSetting.…`.
    static ThemeModeNotifier *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] ThemeMode mode() const { return m_mode; }
    [[nodiscard]] int modeIndex() const { return int(m_mode); }
    [[nodiscard]] bool dark() const { return m_dark; }
    [[nodiscard]] bool highContrast() const { return m_highContrast; }

    Q_INVOKABLE void select(int mode); // fire-and-forget form for QML
    QCoro::Task<> setMode(ThemeMode mode);
    // Asks the system again (it may have changed while "follow the system" is chosen).
    Q_INVOKABLE void refreshSystem();

private:
    void apply(ThemeMode mode);

    Container &m_container;
    SystemScheme m_systemScheme;
    SystemScheme m_systemContrast;
    ThemeMode m_mode = ThemeMode::Light;
    bool m_dark = false;
    bool m_highContrast = false;
};

extern const Provider<ThemeModeNotifier> themeModeProvider;

} // namespace mirvale
