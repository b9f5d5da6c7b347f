#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QtTest>

#include <exception>
#include <functional>
#include <optional>

namespace coro_test_detail {
template<class T>
struct Outcome
{
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
};
struct Unit
{
};

template<class T>
QCoro::Task<> drive(QCoro::Task<T> task, Outcome<T> *outcome, QEventLoop *loop)
{
    try {
        outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->done = true;
    loop->quit();
}

inline QCoro::Task<Unit> asUnit(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return Unit{};
}
} // namespace coro_test_detail

// Runs a task to completion on the test's event loop and returns its result, rethrowing its
// exception. (QCoro::waitFor never returns when the task throws.)
template<class T>
T await(QCoro::Task<T> task)
{
    coro_test_detail::Outcome<T> outcome;
    QEventLoop loop;
    coro_test_detail::drive(std::move(task), &outcome, &loop);
    if (!outcome.done)
        loop.exec();
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    return std::move(*outcome.value);
}

inline void await(QCoro::Task<> task) { await(coro_test_detail::asUnit(std::move(task))); }

// The message of the exception a callable throws, or an empty text when it throws none.
inline QString thrownMessage(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what()).isEmpty() ? QStringLiteral("(exception)") : QString::fromUtf8(e.what());
    }
    return {};
}
