#pragma once

#include <QString>

// The names of the program's pages: what navigation is asked to open and what the router
// (router.h) turns into a screen.
namespace mirvale::routes {

inline const QString home = QStringLiteral("/");
inline const QString chapter = QStringLiteral("/chapter");
inline const QString range = QStringLiteral("/range");
inline const QString search = QStringLiteral("/search");

} // namespace mirvale::routes
