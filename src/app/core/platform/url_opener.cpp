/*
 * Opens URLs through the desktop's own handler; the task passes on the boolean from
 * QDesktopServices and never suspends.
 */
#include "core/platform/url_opener.h"

#include <QDesktopServices>

namespace mirvale {

const Provider<UrlOpener> urlOpenerProvider {"urlOpenerProvider",
                                             [](Container &) { return std::make_shared<DesktopUrlOpener>(); }};

QCoro::Task<bool> DesktopUrlOpener::open(QUrl url) { co_return QDesktopServices::openUrl(url); }

} // namespace mirvale
