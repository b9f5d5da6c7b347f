#pragma once

#include "app_export.h"

class QQmlEngine;

namespace mirvale {

class Container;

// The module's QML types, registered once in the process, before an engine first imports the module.
MIRVALE_APP_EXPORT void registerQmlTypes();

// The container becomes the engine's, and the QML singletons are wired to the features they show:
// the texts and the text family follow the reader's script from then on. Registers the QML types
// first where that has not been done; the engine must have its import paths already.
MIRVALE_APP_EXPORT void attachContainer(Container &container, QQmlEngine &engine);

} // namespace mirvale
