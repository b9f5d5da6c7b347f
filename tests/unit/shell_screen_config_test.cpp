/*
 * Pins down how the window size turns into a screen class, scale factors and a theme. The width
 * picks the class and the factors, the factors multiply the theme's base sizes, and the responsive
 * builder repeats this when its window size changes. The tables put widths on both sides of each
 * threshold, since the factors jump there instead of running on smoothly. The last test covers the
 * pulsing of the loading dots, which does not depend on the screen.
 */
#include "core/presentation/components/dots_loading.h"
#include "core/presentation/components/responsive_builder.h"
#include "themes/screen_config.h"
#include "themes/light_theme.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace mirvale;

class ScreenConfigTest : public QObject
{
    Q_OBJECT
private slots:
    // Below 600 is mobile, from 600 to below 950 tablet, and from 950 desktop. Only the desktop
    // class has separate font and icon factors; in the other two they are equal.
    void classesAndFactors_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("deviceType");
        QTest::addColumn<double>("fontScale");
        QTest::addColumn<double>("iconScale");
        QTest::newRow("1024, the minimum window") << 1024.0 << "DeviceType.desktop" << 0.95 << 1.0;
        QTest::newRow("1599") << 1599.0 << "DeviceType.desktop" << 0.95 << 1.0;
        // Desktop font factors go in steps, 0.95, then 0.98 from 1600 and 1.0 from 2000, while
        // icons stay at 1.0.
        QTest::newRow("1600") << 1600.0 << "DeviceType.desktop" << 0.98 << 1.0;
        QTest::newRow("1999") << 1999.0 << "DeviceType.desktop" << 0.98 << 1.0;
        QTest::newRow("2000") << 2000.0 << "DeviceType.desktop" << 1.0 << 1.0;
        QTest::newRow("950") << 950.0 << "DeviceType.desktop" << 0.95 << 1.0;
        // Tablet factors are the width divided by 625: 949 / 625 = 1.5184 and 600 / 625 = 0.96.
        // One pixel more, at 950, drops the font factor to 0.95.
        QTest::newRow("949") << 949.0 << "DeviceType.tablet" << 1.5184 << 1.5184;
        QTest::newRow("1200") << 1200.0 << "DeviceType.desktop" << 0.95 << 1.0;
        QTest::newRow("600") << 600.0 << "DeviceType.tablet" << 0.96 << 0.96;
        // From 300 up, mobile factors are the width divided by 400: 599 / 400 = 1.4975.
        QTest::newRow("599") << 599.0 << "DeviceType.mobile" << 1.4975 << 1.4975;
        QTest::newRow("300") << 300.0 << "DeviceType.mobile" << 0.75 << 0.75;
        // Below 300 the slope is 0.65 / 250, or 0.0026 per pixel: 299 x 0.0026 = 0.7774. The
        // factor thus falls slightly, to 0.75, on reaching 300.
        QTest::newRow("299") << 299.0 << "DeviceType.mobile" << 0.7774 << 0.7774;
        QTest::newRow("250") << 250.0 << "DeviceType.mobile" << 0.65 << 0.65;
        QTest::newRow("0") << 0.0 << "DeviceType.mobile" << 0.0 << 0.0;
        // fmin drops the NaN, so the factors stay finite: the 1100 clamp applies.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "DeviceType.mobile" << 2.75 << 2.75;
    }

    void classesAndFactors()
    {
        QFETCH(double, width);
        QFETCH(QString, deviceType);
        QFETCH(double, fontScale);
        QFETCH(double, iconScale);
        const ScreenConfig config(QSizeF(width, 768));
        QCOMPARE(config.deviceTypeName(), deviceType);
        QCOMPARE(toString(ScreenConfig::getDeviceType(width)), deviceType);
        // An absolute tolerance suits the zero row as well, where a relative one has nothing to
        // scale by. A NaN factor would fail here too, since comparing it gives false.
        QVERIFY2(std::abs(config.fontScaleFactor() - fontScale) < 1e-9,
                 qPrintable(QString::number(config.fontScaleFactor(), 'g', 12)));
        QVERIFY2(std::abs(config.iconScaleFactor() - iconScale) < 1e-9,
                 qPrintable(QString::number(config.iconScaleFactor(), 'g', 12)));
        QCOMPARE(config.isMobile(), deviceType == QLatin1String("DeviceType.mobile"));
        QCOMPARE(config.isTablet(), deviceType == QLatin1String("DeviceType.tablet"));
    }

    void appBarHeight_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("height");
        QTest::newRow("minimum window") << QSizeF(1024, 768) << 56.0;
        // Either side below 600 is enough for the taller bar: here the height, in the next row the
        // width. Exactly 600 on both sides still gives 56.
        QTest::newRow("short window") << QSizeF(1024, 599) << 70.0;
        QTest::newRow("narrow window") << QSizeF(599, 900) << 70.0;
        QTest::newRow("600 square") << QSizeF(600, 600) << 56.0;
    }

    void appBarHeight()
    {
        QFETCH(QSizeF, size);
        QFETCH(double, height);
        QCOMPARE(ScreenConfig(size).appBarHeight(), height);
    }

    // At this size the font factor is 0.95 and the icon factor 1.0, so text sizes shrink, as in 15
    // x 0.95 = 14.25, while the icon keeps its base size of 23.
    void themeAtTheMinimumWindow()
    {
        const LightTheme theme = lightTheme(ScreenConfig(QSizeF(1024, 768)));
        QCOMPARE(theme.primaryColor, QColor::fromRgba(0xFFE49423));
        QCOMPARE(theme.backgroundColor, QColor::fromRgba(0xFFEEF2F6));
        QCOMPARE(theme.fontFamily, QStringLiteral("times_new_roman"));
        QCOMPARE(theme.appBarColor, QColor::fromRgba(0xFFE49423));
        QCOMPARE(theme.appBarElevation, 0.0);
        QVERIFY(theme.appBarCenterTitle);
        QCOMPARE(theme.bodyMedium.size(), 14 * 0.95);
        QCOMPARE(theme.bodyLarge.size(), 14.25);
        QCOMPARE(theme.iconSize, 23.0);
        QCOMPARE(theme.iconColor, QColor(Qt::black));
        QCOMPARE(theme.input.horizontalPadding, 20.0);
        QCOMPARE(theme.input.verticalPadding, 20.0);
        QCOMPARE(theme.input.focusedBorderColor, QColor::fromRgba(0xFFE49423));
        QCOMPARE(theme.input.borderRadius, 5.0);
        QCOMPARE(theme.raisedButton.borderRadius, 5.0);
        QCOMPARE(theme.textButton.minimumHeight, 65.0);
    }

    void nineTextStyles_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<double>("baseSize");
        // A multiple of the font size, not pixels; 0 means that the style sets no line height of
        // its own.
        QTest::addColumn<double>("height");
        QTest::newRow("headlineLarge") << "headlineLarge" << 20.0 << 0.0;
        QTest::newRow("headlineMedium") << "headlineMedium" << 18.0 << 0.0;
        QTest::newRow("headlineSmall") << "headlineSmall" << 17.0 << 0.0;
        QTest::newRow("titleLarge") << "titleLarge" << 16.0 << 0.0;
        QTest::newRow("titleMedium") << "titleMedium" << 15.0 << 0.0;
        QTest::newRow("titleSmall") << "titleSmall" << 14.0 << 0.0;
        QTest::newRow("bodyLarge") << "bodyLarge" << 15.0 << 1.4;
        QTest::newRow("bodyMedium") << "bodyMedium" << 14.0 << 1.4;
        QTest::newRow("bodySmall") << "bodySmall" << 12.0 << 1.4;
    }

    // Every style follows the font scale factor, in every screen class.
    void nineTextStyles()
    {
        QFETCH(QString, style);
        QFETCH(double, baseSize);
        QFETCH(double, height);
        // One width for each desktop step, then a tablet, a mobile and a very narrow mobile one,
        // so each factor rule is applied to every style.
        for (const double width : {1024.0, 1600.0, 2000.0, 949.0, 599.0, 250.0}) {
            const ScreenConfig config(QSizeF(width, 800));
            const LightTheme theme = lightTheme(config);
            // The style is looked up by its property name through the meta-object, so renaming a
            // theme property means changing the table too. The theme is read as a gadget, that is,
            // a value type and not a QObject.
            const QVariant value =
                LightTheme::staticMetaObject.property(LightTheme::staticMetaObject.indexOfProperty(style.toLatin1()))
                    .readOnGadget(&theme);
            const auto textStyle = value.value<TextStyle>();
            QVERIFY(std::abs(textStyle.size() - baseSize * config.fontScaleFactor()) < 1e-9);
            QCOMPARE(textStyle.height(), height);
            QCOMPARE(textStyle.color(), QColor::fromRgba(0xFF707289));
            QCOMPARE(textStyle.weight(), 400);
            QCOMPARE(textStyle.family(), QStringLiteral("times_new_roman"));
        }
    }

    // Paddings and button heights depend on the class alone: the tablet values equal those of the
    // desktop theme above, and only mobile is tighter. The icon still follows the width, with 500
    // / 400 = 1.25 and 800 / 625 = 1.28.
    void controlsFollowTheClass()
    {
        const LightTheme mobile = lightTheme(ScreenConfig(QSizeF(500, 800)));
        QCOMPARE(mobile.input.horizontalPadding, 12.0);
        QCOMPARE(mobile.input.verticalPadding, 8.0);
        QCOMPARE(mobile.textButton.minimumHeight, 50.0);
        QCOMPARE(mobile.iconSize, 23 * 1.25);
        const LightTheme tablet = lightTheme(ScreenConfig(QSizeF(800, 800)));
        QCOMPARE(tablet.input.horizontalPadding, 20.0);
        QCOMPARE(tablet.textButton.minimumHeight, 65.0);
        QCOMPARE(tablet.iconSize, 23 * 1.28);
    }

    void textStyleFontHasTheFractionalSize()
    {
        const TextStyle style(QStringLiteral("times_new_roman"), 14.25, Qt::black, 700, 1.4);
        const QFont font = style.font();
        QCOMPARE(font.family(), QStringLiteral("times_new_roman"));
        QCOMPARE(font.weight(), QFont::Bold);
        // Qt turns points into pixels with the primary screen's logical DPI, rounded.
        const qreal dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
        // The style's size is in pixels but the font is set in points, so the check converts back.
        // At 96 DPI, 14.25 pixels are 14.25 x 72 / 96 = 10.6875 points.
        QVERIFY2(std::abs(font.pointSizeF() * dpi / 72 - 14.25) < 1e-6, qPrintable(QString::number(font.pointSizeF())));
        QCOMPARE(style.lineHeightPixels(), 14.25 * 1.4);
        QCOMPARE(style.withWeight(400).weight(), 400);
        QCOMPARE(style.scaled(2).size(), 28.5);
        // Built without a height argument, a style reports 0 pixels, not its font size.
        QCOMPARE(TextStyle(QStringLiteral("x"), 10, Qt::black).lineHeightPixels(), 0.0);
    }

    // A resize across 1600 produces a new theme with every size changed; a same-size report does not.
    void builderFollowsTheWidth()
    {
        ResponsiveBuilder builder;
        // Attached before the first size is set, so that a needless signal for the start size
        // would be counted.
        QSignalSpy changed(&builder, &ResponsiveBuilder::changed);
        builder.setWindowSize(QSizeF(1024, 768));
        QCOMPARE(changed.count(), 0); // the start size
        QCOMPARE(builder.theme().bodyLarge.size(), 15 * 0.95);
        builder.setWindowSize(QSizeF(1700, 768));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(builder.config().fontScaleFactor(), 0.98);
        QCOMPARE(builder.theme().bodyLarge.size(), 15 * 0.98);
        QCOMPARE(builder.theme().headlineLarge.size(), 20 * 0.98);
        builder.setWindowSize(QSizeF(1700, 768));
        QCOMPARE(changed.count(), 1);
        // Only the height changes here, yet the configuration must follow: 500 is below 600, so
        // the bar grows to 70.
        builder.setWindowSize(QSizeF(1700, 500));
        QCOMPARE(builder.config().appBarHeight(), 70.0);
    }

    // The scale is (sin(2 pi (phase - 0.2 x index)) + 1) / 2, so it stays between 0 and 1. Phase
    // 0.45 for dot 1 gives sin(2 pi x 0.25) = 1 and a scale of 1.
    void dotScale_data()
    {
        QTest::addColumn<double>("phase");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("scale");
        QTest::newRow("first dot at rest") << 0.0 << 0 << 0.5;
        QTest::newRow("first dot full") << 0.25 << 0 << 1.0;
        QTest::newRow("first dot gone") << 0.75 << 0 << 0.0;
        QTest::newRow("second dot lags 0.2") << 0.45 << 1 << 1.0;
        QTest::newRow("third dot lags 0.4") << 0.65 << 2 << 1.0;
        // The lagged phase is negative here, -0.4, and is used as it is: the sine is about -0.588
        // and the scale about 0.206. Clamping it to 0 would give 0.5.
        QTest::newRow("third dot at start") << 0.0 << 2 << (std::sin(2 * M_PI * -0.4) + 1) / 2;
    }

    void dotScale()
    {
        QFETCH(double, phase);
        QFETCH(int, index);
        QFETCH(double, scale);
        QVERIFY(std::abs(dotsLoadingScale(phase, index) - scale) < 1e-9);
    }
};

// Needs a GUI application, because the font test asks for the primary screen and its DPI.
QTEST_MAIN(ScreenConfigTest)
#include "shell_screen_config_test.moc"
