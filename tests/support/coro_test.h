#pragma once

#include <QCoro/QCoroTask>
#include <QtTest>

#include <exception>
#include <functional>

// Runs a task to completion on the test's event loop and returns its result.
template<class T>
T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

inline void await(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }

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
