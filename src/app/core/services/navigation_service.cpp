/*
 * Keeps the stacks of open pages and sheets and tells the QML navigators by signals what to show.
 * The content stack holds pages, the root stack holds sheets above a base entry, and each entry
 * carries a completion that delivers its result to whoever opened it. A push records the entry,
 * emits the request and returns a task; a pop removes the entry, emits the request and completes
 * it, which resumes the waiting task. A navigator has to be attached before its stack can be used.
 */
#include "core/services/navigation_service.h"
#include "route_names.h"
#include "core/container/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <stdexcept>

namespace mirvale {

const Provider<NavigationService> navigationServiceProvider{
    "navigationServiceProvider", [](Container &) { return std::make_shared<NavigationService>(); }};

namespace {

// The names are what QML receives as "kind" in push and pop requests, so both sides have to agree
// on them.
QString kindName(RouteKind kind)
{
    switch (kind) {
    case RouteKind::standard: return QStringLiteral("standard");
    case RouteKind::noTransition: return QStringLiteral("noTransition");
    case RouteKind::fullScreenDialog: return QStringLiteral("fullScreenDialog");
    }
    return {};
}

} // namespace

void RouteCompletion::complete(QVariant value)
{
    // The first result wins; completing again changes nothing.
    if (m_result)
        return;
    // Stored before looking for a waiter, so a route that closes before anyone awaits it keeps its
    // result.
    m_result = std::move(value);
    if (!m_waiter)
        return;
    // The handle is cleared before it is used, since a coroutine must not be resumed twice from
    // the same suspension.
    const std::coroutine_handle<> waiter = std::exchange(m_waiter, {});
    // Resume from the event loop, never from inside the navigator call that removed the route.
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    else
        waiter.resume();
}

// The awaiter gets only a raw pointer, so this coroutine's own shared pointer keeps the completion
// alive. pop() drops the entry's share when it returns, before the queued resume runs.
QCoro::Task<QVariant> awaitRouteCompletion(std::shared_ptr<RouteCompletion> completion)
{
    RouteCompletion::Awaiter awaiter{completion.get()};
    QVariant result = co_await awaiter;
    co_return result;
}

NavigationService::NavigationService(AppRouter router, QObject *parent)
    : QObject(parent)
    , m_router(std::move(router))
{
}

NavigationService::~NavigationService() = default;

// The QPointer turns null when QML destroys the item, so a navigator that was attached once and is
// gone is rejected as well.
void NavigationService::requireMounted(const QPointer<QQuickItem> &navigator, const char *what) const
{
    if (!navigator)
        throw std::logic_error(std::string("the ") + what + " navigator is not mounted");
}

// Does its work at once and is not a coroutine: when it returns, the stack has changed and the
// request is out. The mount check and the route lookup come first, so if either throws, the stack
// is untouched.
std::shared_ptr<RouteCompletion> NavigationService::pushRoute(Mode mode, const QString &name, const QVariant &argument)
{
    requireMounted(m_contentNavigator, "content");
    const Route route = m_router.generateRoute({name, argument});
    // One counter numbers the entries of both stacks, so a page and a sheet never share an id.
    Entry entry{++m_nextId, name, route.kind, std::make_shared<RouteCompletion>()};
    // A page shows the back arrow exactly when there is a page below it; pages below a page never
    // change while it is shown, so this is decided once, at the push.
    const bool canPopHere = mode == Mode::push && !m_content.empty();
    // canPop is false for the first page, true for a second one pushed on it, and false for a page
    // that replaces all others.
    const QVariantMap qmlRoute{
        {QStringLiteral("id"), entry.id},
        {QStringLiteral("name"), name},
        {QStringLiteral("kind"), kindName(route.kind)},
        {QStringLiteral("pageUrl"), route.pageUrl},
        {QStringLiteral("pageProperties"), route.pageProperties},
        {QStringLiteral("canPop"), canPopHere},
    };
    // Copied out before the entry is moved into the stack, where entry.completion would be left
    // empty.
    auto completion = entry.completion;
    std::vector<Entry> removed;
    if (mode == Mode::replaceAll)
        removed = std::exchange(m_content, {});
    m_content.push_back(std::move(entry));
    if (mode == Mode::push)
        emit pushRequested(m_contentNavigator, qmlRoute);
    else
        emit replaceAllRequested(m_contentNavigator, qmlRoute);
    // The removed pages complete with an invalid QVariant, and only after the new page is on the
    // stack and requested, so their waiters find the new state.
    for (Entry &gone : removed)
        gone.completion->complete({});
    emit contentStackChanged();
    return completion;
}

// Not a coroutine either, so a missing navigator throws at the call and not at the co_await.
QCoro::Task<QVariant> NavigationService::pushNamed(const QString &name, const QVariant &argument)
{
    return awaitRouteCompletion(pushRoute(Mode::push, name, argument));
}

QCoro::Task<QVariant> NavigationService::pushNamedAndRemoveAll(const QString &name, const QVariant &argument)
{
    return awaitRouteCompletion(pushRoute(Mode::replaceAll, name, argument));
}

namespace {
// A page's outcome is of no interest to these callers; the task is kept until the page goes.
QCoro::Task<> ignoreOutcome(QCoro::Task<QVariant> page) { (void)co_await std::move(page); }

// The try block catches what start() throws while it pushes. The name serves only as a label in
// messages.
template<class F>
void openWithoutWaiting(const QString &name, F &&start)
{
    try {
        fireAndForget(ignoreOutcome(start()), QStringLiteral("Opening ") + name);
    } catch (const std::exception &e) {
        qCWarning(lcNavigation).noquote()
            << QStringLiteral("Opening %1 failed: %2").arg(name, QString::fromUtf8(e.what()));
    }
}
} // namespace

void NavigationService::open(const QString &name, const QVariant &argument)
{
    openWithoutWaiting(name, [&] { return pushNamed(name, argument); });
}

void NavigationService::openAlone(const QString &name, const QVariant &argument)
{
    openWithoutWaiting(name, [&] { return pushNamedAndRemoveAll(name, argument); });
}

void NavigationService::openSheet(const QUrl &componentUrl, const QVariantMap &properties)
{
    openWithoutWaiting(componentUrl.fileName(), [&] { return showSheet(componentUrl, properties); });
}

bool NavigationService::pop(QVariant result)
{
    requireMounted(m_contentNavigator, "content");
    // The lowest page stays: with two pages the first call returns true and leaves one, the next
    // returns false and changes nothing.
    if (m_content.size() <= 1)
        return false;
    Entry top = std::move(m_content.back());
    m_content.pop_back();
    emit popRequested(m_contentNavigator,
                      {{QStringLiteral("id"), top.id}, {QStringLiteral("kind"), kindName(top.kind)}});
    // Completed after the entry has left the stack and the navigator was told, so the opener finds
    // the page already gone.
    top.completion->complete(std::move(result));
    emit contentStackChanged();
    return true;
}

// Listed from the lowest page to the one on top.
QStringList NavigationService::routeNames() const
{
    QStringList names;
    for (const Entry &e : m_content)
        names.append(e.name);
    return names;
}

// Sheets bypass the router: the component URL is handed to QML directly and also serves as the
// entry's name.
QCoro::Task<QVariant> NavigationService::showSheet(QUrl componentUrl, QVariantMap properties, SheetOptions options)
{
    requireMounted(m_rootNavigator, "root");
    Entry entry{++m_nextId, componentUrl.toString(), RouteKind::standard, std::make_shared<RouteCompletion>()};
    const QVariantMap qmlRoute{
        {QStringLiteral("id"), entry.id},
        {QStringLiteral("pageUrl"), componentUrl},
        {QStringLiteral("pageProperties"), properties},
        {QStringLiteral("barrierDismissible"), options.barrierDismissible},
        {QStringLiteral("barrierColor"), options.barrierColor},
    };
    const auto completion = entry.completion;
    m_root.push_back(std::move(entry));
    emit pushRequested(m_rootNavigator, qmlRoute);
    emit rootStackChanged();
    return awaitRouteCompletion(completion);
}

void NavigationService::popBottomSheet(QVariant result)
{
    requireMounted(m_rootNavigator, "root");
    // The first entry stands for what lies below the sheets and is never popped, so one open sheet
    // means a size of two. With no sheet open the call does nothing and result is dropped.
    if (m_root.size() <= 1)
        return;
    Entry top = std::move(m_root.back());
    m_root.pop_back();
    emit popRequested(m_rootNavigator, {{QStringLiteral("id"), top.id}});
    top.completion->complete(std::move(result));
    emit rootStackChanged();
}

void NavigationService::attachContentNavigator(QQuickItem *navigator)
{
    // Attaching the same navigator again keeps its pages; going on would clear the stack and push
    // a second home page.
    if (!navigator || navigator == m_contentNavigator)
        return;
    // Set before the push below, which throws without a mounted navigator. With the stack cleared
    // too, home gets no back arrow.
    m_contentNavigator = navigator;
    // A newly mounted navigator is empty: its pages of a former frame are gone with it.
    m_content.clear();
    // Nobody waits for the first page.
    (void)pushRoute(Mode::push, routes::home, {});
}

void NavigationService::attachRootNavigator(QQuickItem *navigator)
{
    if (!navigator || navigator == m_rootNavigator)
        return;
    m_rootNavigator = navigator;
    m_root.clear();
    // The base entry is recorded without a push request, as QML has nothing to open for it;
    // popBottomSheet() relies on its being there.
    m_root.push_back({++m_nextId, routes::home, RouteKind::standard, std::make_shared<RouteCompletion>()});
    emit rootStackChanged();
}

} // namespace mirvale
