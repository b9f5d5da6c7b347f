#pragma once

#include "support/quick_frame.h"

#include "core/presentation/appearance.h"

// The frame over the real services with the fake window manager. Screens of later features are hidden
// from the router, so the frame shows exactly what the shell provides; a test may hand a screen in.
class ShellFrame : public QuickFrame
{
public:
    using Screens = Components;

    explicit ShellFrame(QSize size = {1024, 768}, Screens screens = {})
        : QuickFrame(Home::Callers)
    {
        start({}, shellOnly(std::move(screens)), size);
    }

    // The module's own components except the screens and drawer pieces of later features.
    static mirvale::AppRouter::ComponentLocator shellOnly(Screens screens)
    {
        auto module = mirvale::AppRouter::moduleComponentLocator();
        return [module, screens](const QString &type) -> QUrl {
            if (screens.contains(type))
                return screens.value(type);
            static const QStringList later{QStringLiteral("ChapterScreen"), QStringLiteral("RangeNavigatorScreen"),
                                           QStringLiteral("SearchScreen"), QStringLiteral("CustomDrawer"),
                                           QStringLiteral("MoreMenu")};
            return later.contains(type) ? QUrl() : module(type);
        };
    }
};
