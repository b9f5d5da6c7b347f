#pragma once

#include <QCoro/QCoroTask>
#include <QVariant>

namespace mirvale {

class Container;

// Opens the text-size sheet.
class SettingsBottomSheet
{
public:
    static QCoro::Task<QVariant> show(Container &container);
};

} // namespace mirvale
