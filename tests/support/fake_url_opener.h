#pragma once

#include "core/platform/url_opener.h"

#include <QStringList>

// Records the addresses it is asked to open.
class FakeUrlOpener : public mirvale::UrlOpener
{
public:
    QStringList opened;
    bool accept = true;

    QCoro::Task<bool> open(QUrl url) override
    {
        opened << url.toString();
        co_return accept;
    }
};
