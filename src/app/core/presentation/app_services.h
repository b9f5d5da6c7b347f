#pragma once

#include "core/platform/window_manager.h"
#include "core/presentation/components/responsive_builder.h"
#include "themes/screen_config.h"
#include "core/services/context_service.h"
#include "core/services/navigation_service.h"
#include "core/utils/chinese_script.h"
#include "themes/light_theme.h"

#include <QCoro/QCoroQmlTask>
#include <QTranslator>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSizeF>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace mirvale {

class Container;

// What QML reaches of the application: translations, the window manager, the screen configuration
// and theme (recomputed from the window size the frame reports), navigation and toasts.
class AppServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(mirvale::WindowManager *windowManager READ windowManager CONSTANT FINAL)
    Q_PROPERTY(mirvale::NavigationService *navigation READ navigation CONSTANT FINAL)
    Q_PROPERTY(mirvale::ToastController *toasts READ toasts CONSTANT FINAL)
    Q_PROPERTY(QSizeF windowSize READ windowSize WRITE setWindowSize NOTIFY screenConfigChanged FINAL)
    Q_PROPERTY(qreal devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY screenConfigChanged FINAL)
    Q_PROPERTY(mirvale::ScreenConfig screenConfig READ screenConfig NOTIFY screenConfigChanged FINAL)
    Q_PROPERTY(mirvale::LightTheme theme READ theme NOTIFY screenConfigChanged FINAL)
    // The frame binds it to the reader's page-colour choice.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY screenConfigChanged FINAL)
    Q_PROPERTY(bool highContrast READ highContrast WRITE setHighContrast NOTIFY screenConfigChanged FINAL)
    Q_PROPERTY(QString locale READ locale CONSTANT FINAL)
public:
    explicit AppServices(Container *container, QObject *parent = nullptr);
    ~AppServices() override;
    static AppServices *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // The Chinese text of a translation key, in the reader's script. QML writes qsTr("key"): the
    // engine's translator answers from here, and its bindings are evaluated again when the script
    // changes.
    Q_INVOKABLE QString t(const QString &key) const;
    [[nodiscard]] WindowManager *windowManager() const;
    [[nodiscard]] NavigationService *navigation() const;
    [[nodiscard]] ToastController *toasts() const;

    [[nodiscard]] QSizeF windowSize() const { return m_responsive.windowSize(); }
    void setWindowSize(QSizeF size) { m_responsive.setWindowSize(size); }
    [[nodiscard]] qreal devicePixelRatio() const { return m_responsive.devicePixelRatio(); }
    void setDevicePixelRatio(qreal ratio) { m_responsive.setDevicePixelRatio(ratio); }
    [[nodiscard]] ScreenConfig screenConfig() const { return m_responsive.config(); }
    [[nodiscard]] LightTheme theme() const { return m_responsive.theme(); }
    [[nodiscard]] bool dark() const { return m_responsive.dark(); }
    void setDark(bool dark) { m_responsive.setDark(dark); }
    [[nodiscard]] bool highContrast() const { return m_responsive.highContrast(); }
    void setHighContrast(bool highContrast) { m_responsive.setHighContrast(highContrast); }
    [[nodiscard]] QString locale() const;

    // Navigation on the content navigator; the tasks complete with the value the page returns.
    Q_INVOKABLE QCoro::QmlTask pushNamed(const QString &name, const QVariant &argument = {});
    Q_INVOKABLE QCoro::QmlTask pushNamedAndRemoveAll(const QString &name, const QVariant &argument = {});
    Q_INVOKABLE bool pop(const QVariant &result = {});
    // A QML component as a sheet or dialog over the master page. options: barrierDismissible (bool),
    // barrierColor (color).
    Q_INVOKABLE QCoro::QmlTask showSheet(const QUrl &componentUrl, const QVariantMap &properties = {},
                                         const QVariantMap &options = {});
    Q_INVOKABLE void popBottomSheet(const QVariant &result = {});
    Q_INVOKABLE int showToast(const QString &message);

    // A component of the module by type name, or fallback while the module has none.
    Q_INVOKABLE QUrl componentUrl(const QString &typeName, const QUrl &fallback = {}) const;
    // The loading indicator's dot scale at a phase of its cycle.
    Q_INVOKABLE qreal dotScale(qreal phase, int index) const;

    // The frame mounts its navigators here. Nothing unmounts them: the service forgets a navigator
    // that is destroyed, and QML must not reach the container while the frame is torn down.
    Q_INVOKABLE void attachContentNavigator(QQuickItem *navigator);
    Q_INVOKABLE void attachRootNavigator(QQuickItem *navigator);

    // The reader's script: the text family and every qsTr text follow it.
    void setScript(ChineseDisplay display);

signals:
    void screenConfigChanged();

private:
    [[nodiscard]] Container *container() const;
    [[nodiscard]] NavigationService &requireNavigation() const;

    Container *m_container;
    QPointer<QQmlEngine> m_engine;
    std::unique_ptr<QTranslator> m_translator;
    ResponsiveBuilder m_responsive;
};

} // namespace mirvale
