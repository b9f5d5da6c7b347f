#include "core/presentation/appearance.h"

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
    QQuickStyle::setStyle(QStringLiteral("Material"));
    registerAppFonts();
    // Plain texts and the controls' own fonts follow the theme's family unless they name another.
    QFont font = QGuiApplication::font();
    font.setFamily(QString::fromLatin1(LightTheme::kFontFamily));
    QGuiApplication::setFont(font);
    QLocale::setDefault(QLocale(QString::fromLatin1(Localization::kLocale)));
    // QML may wait on the completion of a navigation through QCoro's task type.
    QCoro::Qml::registerTypes();
}

} // namespace mirvale
