#pragma once

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <optional>

namespace mirvale {

// A log category as Q_DECLARE_LOGGING_CATEGORY declares it.
using LogCategory = const QLoggingCategory &(*)();

// A holder's read that may fail: the task's value, or nothing once its failure has been logged as
// "<what> failed: <reason>" in the category. The caller still checks its guard before it touches its state.
template<class T>
QCoro::Task<std::optional<T>> attempt(QCoro::Task<T> task, QString what, LogCategory category)
{
    try {
        co_return co_await std::move(task);
    } catch (const std::exception &e) {
        qCWarning(category()).noquote() << what + QStringLiteral(" failed: ") + QString::fromUtf8(e.what());
    }
    co_return std::nullopt;
}

// The same for a task with no value: whether it ran to its end.
inline QCoro::Task<bool> attempt(QCoro::Task<> task, QString what, LogCategory category)
{
    try {
        co_await std::move(task);
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(category()).noquote() << what + QStringLiteral(" failed: ") + QString::fromUtf8(e.what());
    }
    co_return false;
}

} // namespace mirvale
