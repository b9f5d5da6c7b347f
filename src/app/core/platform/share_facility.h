#pragma once

#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QRectF>
#include <QString>

namespace mirvale {

// Hands a text to the system's share facility. origin anchors a share popup where the platform
// has one.
class ShareFacility
{
public:
    virtual ~ShareFacility() = default;
    virtual QCoro::Task<> share(QString text, QRectF origin) = 0;
};

// The desktop has no share sheet: the text goes to the clipboard. The caller tells the user so.
class ClipboardShareFacility final : public ShareFacility
{
public:
    QCoro::Task<> share(QString text, QRectF origin) override;
};

extern const Provider<ShareFacility> shareFacilityProvider;

} // namespace mirvale
