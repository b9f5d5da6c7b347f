#pragma once

#include "core/platform/url_opener.h"

#include <QStringList>

// Records the addresses it is asked to open.
class FakeUrlOpener : public mirvale::UrlOpener
{
public:
    QStringList opened;
    bool accept = true;
    bool openerFails = false; // no browser or mail program could be started

    QCoro::Task<bool> open(QUrl url) override
    {
        opened << url.toString();
        if (openerFails)
            throw mirvale::UrlOpenerError("no handler");
        co_return accept;
    }
};
