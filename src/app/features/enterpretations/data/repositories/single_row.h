#pragma once

#include "core/services/sqlite_connection.h"

namespace mirvale {

// The one row a single-row read must find; throws DatabaseError for none or several.
[[nodiscard]] const SqlRow &singleRow(const SqlRows &rows, const char *what);

// Bound values built outside coroutine bodies: g++ 12 mishandles initializer lists inside them.
[[nodiscard]] QVariantList boundValues(qint64 value);
[[nodiscard]] QVariantList boundValues(qint64 first, qint64 second);

} // namespace mirvale
