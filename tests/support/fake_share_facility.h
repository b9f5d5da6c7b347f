#pragma once

#include "core/platform/share_facility.h"

#include <QList>
#include <QRectF>
#include <QStringList>

// Records the texts it is asked to share and where.
class FakeShareFacility : public mirvale::ShareFacility
{
public:
    QStringList texts;
    QList<QRectF> origins;

    QCoro::Task<> share(QString text, QRectF origin) override
    {
        texts << text;
        origins << origin;
        co_return;
    }
};
