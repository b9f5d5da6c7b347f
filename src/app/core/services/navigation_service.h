#pragma once

#include "app_export.h"
#include "core/container/provider.h"
#include "router.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariant>

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

namespace mirvale {

// Completes once with the value a route returns when it is popped or removed.
class RouteCompletion
{
public:
    void complete(QVariant value);
    [[nodiscard]] bool isCompleted() const { return m_result.has_value(); }

    // Holds a plain pointer: the awaiting coroutine keeps the completion alive, and g++ 12 mishandles
    // temporaries with destructors inside co_await expressions.
    struct Awaiter
    {
        RouteCompletion *completion;
        [[nodiscard]] bool await_ready() const noexcept { return completion->isCompleted(); }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { completion->m_waiter = waiter; }
        QVariant await_resume() { return *completion->m_result; }
    };

private:
    std::optional<QVariant> m_result;
    std::coroutine_handle<> m_waiter;
};

// The task a caller awaits for a route's outcome.
QCoro::Task<QVariant> awaitRouteCompletion(std::shared_ptr<RouteCompletion> completion);

// Options of a sheet or dialog opened on the root navigator.
struct SheetOptions
{
    bool barrierDismissible = true;
    QColor barrierColor = QColor::fromRgba(0x8A000000); // black at 54 %
};

// Page navigation by route name on the content navigator, and sheets on the root navigator. The frame
// mounts the two navigators, which show what the service's requests ask of them; until then every
// operation is a programming error and throws std::logic_error.
//
// The service keeps the page stacks itself, so the rules (who can go back, what a removal completes)
// live here and the navigators only show them.
class MIRVALE_APP_EXPORT NavigationService : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int depth READ depth NOTIFY contentStackChanged FINAL)
    Q_PROPERTY(bool canPop READ canPop NOTIFY contentStackChanged FINAL)
    Q_PROPERTY(int rootDepth READ rootDepth NOTIFY rootStackChanged FINAL)
public:
    explicit NavigationService(AppRouter router = AppRouter(), QObject *parent = nullptr);
    ~NavigationService() override;

    // Pushes the page for name above the current pages; completes when that page is popped or removed.
    QCoro::Task<QVariant> pushNamed(const QString &name, const QVariant &argument = {});
    // Pushes the page for name and removes every other page: the new page is the only one.
    QCoro::Task<QVariant> pushNamedAndRemoveAll(const QString &name, const QVariant &argument = {});
    // The same, for callers that do not wait for the page to close: a route that cannot be opened is
    // logged, never thrown.
    void open(const QString &name, const QVariant &argument = {});
    void openAlone(const QString &name, const QVariant &argument = {});
    void openSheet(const QUrl &componentUrl, const QVariantMap &properties = {});
    // Pops the top page of the content navigator (the back arrow). False when it is the only page.
    bool pop(QVariant result = {});
    [[nodiscard]] bool canPop() const { return m_content.size() > 1; }
    [[nodiscard]] int depth() const { return int(m_content.size()); }
    [[nodiscard]] QStringList routeNames() const;
    // The id of the page on top of the content navigator; 0 before the first page.
    [[nodiscard]] int topRouteId() const { return m_content.empty() ? 0 : m_content.back().id; }

    // Opens a QML component as a sheet or dialog above the master page; completes when it is closed.
    QCoro::Task<QVariant> showSheet(QUrl componentUrl, QVariantMap properties = {}, SheetOptions options = {});
    // Closes the topmost sheet of the root navigator. Does nothing when none is open: the master page
    // itself is never popped.
    void popBottomSheet(QVariant result = {});
    [[nodiscard]] int rootDepth() const { return int(m_root.size()); }

    // The frame mounts the navigators; mounting the content navigator opens "/". A navigator that is
    // destroyed is forgotten by itself (the service only keeps guarded pointers).
    void attachContentNavigator(QQuickItem *navigator);
    void attachRootNavigator(QQuickItem *navigator);
    [[nodiscard]] QQuickItem *contentNavigator() const { return m_contentNavigator; }
    [[nodiscard]] QQuickItem *rootNavigator() const { return m_rootNavigator; }

    [[nodiscard]] const AppRouter &router() const { return m_router; }

signals:
    void contentStackChanged();
    void rootStackChanged();
    // What a mounted navigator is to show; each navigator handles the requests addressed to it.
    void pushRequested(QQuickItem *navigator, const QVariantMap &route);
    void replaceAllRequested(QQuickItem *navigator, const QVariantMap &route);
    void popRequested(QQuickItem *navigator, const QVariantMap &route);

private:
    struct Entry
    {
        int id = 0;
        QString name;
        RouteKind kind = RouteKind::standard;
        std::shared_ptr<RouteCompletion> completion;
    };
    enum class Mode { push, replaceAll };

    std::shared_ptr<RouteCompletion> pushRoute(Mode mode, const QString &name, const QVariant &argument);
    void requireMounted(const QPointer<QQuickItem> &navigator, const char *what) const;

    AppRouter m_router;
    QPointer<QQuickItem> m_contentNavigator;
    QPointer<QQuickItem> m_rootNavigator;
    std::vector<Entry> m_content;
    std::vector<Entry> m_root; // [master page, sheets…]
    int m_nextId = 0;
};

extern MIRVALE_APP_EXPORT const Provider<NavigationService> navigationServiceProvider;

} // namespace mirvale
