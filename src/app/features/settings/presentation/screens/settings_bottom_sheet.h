#pragma once

#include <QCoro/QCoroTask>
#include <QVariant>

namespace mirvale {

class Container;

// Opens the text-size sheet over the master page, with a transparent barrier; the one way it opens.
class SettingsBottomSheet
{
public:
    static QCoro::Task<QVariant> show(Container &container);
};

} // namespace mirvale
