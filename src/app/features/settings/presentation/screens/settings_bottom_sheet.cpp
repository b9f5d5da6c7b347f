#include "features/settings/presentation/screens/settings_bottom_sheet.h"

#include "core/container/container.h"
#include "core/services/navigation_service.h"

namespace mirvale {

namespace {
const char *const kSheetType = "SettingsBottomSheet";

QUrl sheetUrl(NavigationService &navigation)
{
    return navigation.router().componentUrl(QString::fromLatin1(kSheetType));
}
// The sheet lies on the page without darkening it.
SheetOptions sheetOptions()
{
    SheetOptions options;
    options.barrierColor = Qt::transparent;
    return options;
}
} // namespace

QCoro::Task<QVariant> SettingsBottomSheet::show(Container &container)
{
    NavigationService &navigation = container.read(navigationServiceProvider);
    const QUrl url = sheetUrl(navigation);
    if (url.isEmpty())
        co_return QVariant(); // a program without the sheet
    co_return co_await navigation.showSheet(url, {}, sheetOptions());
}

} // namespace mirvale
