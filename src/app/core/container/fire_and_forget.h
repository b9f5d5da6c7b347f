#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace mirvale {

// Starts a task nobody awaits. An exception that escapes it is logged as one stderr line instead of
// vanishing with the coroutine frame.
void fireAndForget(QCoro::Task<> task, QString what);

} // namespace mirvale
