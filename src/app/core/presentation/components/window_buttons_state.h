#pragma once

#include "app_export.h"
#include "core/container/container_element.h"
#include "core/platform/window_manager.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace mirvale {

// What the window buttons know: whether the window is maximised, kept up to date by the window
// manager's notifications from creation to removal, and what each button does.
class MIRVALE_APP_EXPORT WindowButtonsState : public mirvale::ContainerElement, public WindowListener
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool maximized READ maximized NOTIFY maximizedChanged FINAL)
    // Translation key of the middle button's tooltip and the name of its icon.
    Q_PROPERTY(QString middleTooltipKey READ middleTooltipKey NOTIFY maximizedChanged FINAL)
    Q_PROPERTY(QString middleIcon READ middleIcon NOTIFY maximizedChanged FINAL)
public:
    explicit WindowButtonsState(QObject *parent = nullptr);
    // For tests and C++ users: listens to this window manager at once.
    explicit WindowButtonsState(WindowManager *windowManager, QObject *parent = nullptr);
    ~WindowButtonsState() override;

    [[nodiscard]] bool maximized() const { return m_maximized; }
    [[nodiscard]] QString middleTooltipKey() const;
    [[nodiscard]] QString middleIcon() const;

    Q_INVOKABLE void close();
    // Restores when the buttons show the window maximised, maximises otherwise.
    Q_INVOKABLE void toggleMaximized();
    Q_INVOKABLE void minimize();

    void onWindowMaximize() override;
    void onWindowUnmaximize() override;

signals:
    void maximizedChanged();

private:
    void containerReady() override;
    void attach(WindowManager *windowManager);
    void setMaximized(bool maximized);
    static QCoro::Task<> queryMaximized(QPointer<WindowButtonsState> self, QPointer<WindowManager> windowManager);

    QPointer<WindowManager> m_windowManager;
    bool m_maximized = false;
};

} // namespace mirvale
