/*
 * Exports marked symbols while building the library, imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(MIRVALE_APP_LIBRARY)
#define MIRVALE_APP_EXPORT Q_DECL_EXPORT
#else
#define MIRVALE_APP_EXPORT Q_DECL_IMPORT
#endif
