#pragma once

#include "app_export.h"
#include "core/container/provider.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QString>
#include <QTimer>

#include <functional>

namespace mirvale {

class Container;

// The one toast on screen: a new toast replaces the shown one at once, each is dismissed after its
// display time. The frame's toast layer shows this state; the rules live here.
class MIRVALE_APP_EXPORT ToastController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The context service owns the toasts")
    Q_PROPERTY(QString text READ text NOTIFY toastChanged FINAL)
    Q_PROPERTY(int serial READ serial NOTIFY toastChanged FINAL)
    // The toast's one action (as "撤销"), empty for none.
    Q_PROPERTY(QString actionText READ actionText NOTIFY toastChanged FINAL)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged FINAL)
    Q_PROPERTY(int displayMilliseconds READ displayMilliseconds CONSTANT FINAL)
    Q_PROPERTY(int fadeMilliseconds READ fadeMilliseconds CONSTANT FINAL)
public:
    static constexpr int kDisplayMilliseconds = 2000;
    static constexpr int kFadeMilliseconds = 250;
    // Long enough to reach for its action.
    static constexpr int kActionDisplayMilliseconds = 5000;

    explicit ToastController(QObject *parent = nullptr);

    // Shows text in place of any toast still shown; returns the new toast's serial (its handle).
    int show(const QString &text);
    // A toast offering one action; the action runs at most once, and not after the toast is gone.
    int show(const QString &text, const QString &actionText, std::function<void()> action);
    // The toast's action was chosen.
    Q_INVOKABLE void act();
    // Dismisses the toast with this serial if it is still shown.
    void dismiss(int serial);

    [[nodiscard]] QString text() const { return m_text; }
    // 0 before the first toast; each toast gets the next number.
    [[nodiscard]] int serial() const { return m_serial; }
    [[nodiscard]] QString actionText() const { return m_actionText; }
    [[nodiscard]] bool shown() const { return m_shown; }
    [[nodiscard]] int displayMilliseconds() const { return kDisplayMilliseconds; }
    [[nodiscard]] int fadeMilliseconds() const { return kFadeMilliseconds; }

signals:
    void toastChanged();
    void shownChanged();

private:
    void setShown(bool shown);

    QString m_text;
    QString m_actionText;
    std::function<void()> m_action;
    int m_serial = 0;
    bool m_shown = false;
    QTimer m_timer;
};

// The content navigator's context and short messages (toasts).
class MIRVALE_APP_EXPORT ContextService : public QObject
{
    Q_OBJECT
public:
    explicit ContextService(Container &container, QObject *parent = nullptr);

    // The content navigator item (where the theme is found); null before the frame is shown.
    [[nodiscard]] QQuickItem *currentContext() const;
    // Shows message as a toast in the theme's large body style in white; returns the toast's handle.
    int showToast(const QString &message);
    int showToast(const QString &message, const QString &actionText, std::function<void()> action);
    [[nodiscard]] ToastController *toasts() { return &m_toasts; }

private:
    Container &m_container;
    ToastController m_toasts;
};

extern MIRVALE_APP_EXPORT const Provider<ContextService> contextServiceProvider;

} // namespace mirvale
