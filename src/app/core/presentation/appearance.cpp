#include "core/presentation/appearance.h"

#include "core/platform/dialog_translations.h"
#include "core/services/localization.h"
#include "themes/app_fonts.h"
#include "themes/light_theme.h"

#include <QCoro/QCoroQml>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QQuickStyle>

namespace mirvale {

void prepareAppearance()
{
    // The style can be chosen only once, before any QML uses the controls.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // QML may wait on the completion of a navigation through QCoro's task type.
        QCoro::Qml::registerTypes();
        return true;
    }();
    Q_UNUSED(styled);
    registerAppFonts();
    // Plain texts and the controls' own fonts follow the theme's family unless they name another.
    QFont font = QGuiApplication::font();
    font.setFamily(QString::fromLatin1(LightTheme::kFontFamily));
    QGuiApplication::setFont(font);
    QLocale::setDefault(QLocale(QString::fromLatin1(Localization::kLocale)));
    DialogTranslations::install();
}

} // namespace mirvale
