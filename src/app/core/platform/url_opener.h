#pragma once

#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <stdexcept>

namespace mirvale {

// The system's URL opener failed (as opposed to declining the URL).
class UrlOpenerError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Hands a URI to the system to open in an external application (browser, mail program, …).
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // Whether the system accepted the request; throws UrlOpenerError when the opener itself fails.
    virtual QCoro::Task<bool> open(QUrl url) = 0;
};

// QDesktopServices::openUrl.
class DesktopUrlOpener final : public UrlOpener
{
public:
    QCoro::Task<bool> open(QUrl url) override;
};

extern const Provider<UrlOpener> urlOpenerProvider;

} // namespace mirvale
