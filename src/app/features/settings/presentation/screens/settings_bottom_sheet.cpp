#include "features/settings/presentation/screens/settings_bottom_sheet.h"

#include "core/container/container.h"
#include "core/services/navigation_service.h"

namespace mirvale {

namespace {
QUrl sheetUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Mirvale/features/settings/presentation/screens/SettingsBottomSheet.qml"));
}
SheetOptions sheetOptions()
{
    SheetOptions options;
    options.barrierColor = Qt::transparent;
    return options;
}
} // namespace

QCoro::Task<QVariant> SettingsBottomSheet::show(Container &container)
{
    co_return co_await container.read(navigationServiceProvider).showSheet(sheetUrl(), {}, sheetOptions());
}

} // namespace mirvale
