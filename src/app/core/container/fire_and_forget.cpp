/*
 * Lets a task run unawaited by wrapping it in a coroutine that catches and logs whatever it
 * throws.
 */
#include "core/container/fire_and_forget.h"
#include "core/diagnostics/log_categories.h"

#include <QDebug>

#include <exception>

namespace mirvale {

namespace {
// Both parameters are taken by value, so they live in the coroutine's frame across suspensions.
QCoro::Task<> runLogged(QCoro::Task<> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        qCWarning(lcApp).noquote() << what + QStringLiteral(" failed: ") + QString::fromUtf8(e.what());
    } catch (...) {
        qCWarning(lcApp).noquote() << what + QStringLiteral(" failed with an unknown error");
    }
}
} // namespace

void fireAndForget(QCoro::Task<> task, QString what) { runLogged(std::move(task), std::move(what)); }

} // namespace mirvale
