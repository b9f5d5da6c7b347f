/*
 * Renders the shell in two states, the plain start page and a maximised window in search mode with
 * a toast, and stores both as PNG images. The first state is also checked by size and by a few
 * pixel colours; the second only has to be saved.
 */
#include "shell_frame.h"

#include "core/services/context_service.h"
#include "support/test_environment.h"

#include <QImage>
#include <QtTest>

using namespace mirvale;

// The frame on a real X display at 1024 × 768, saved for a person to look at.
class ShellScreenshotTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepareAppearance(); }

    void frameAt1024x768()
    {
        ShellFrame frame;
        QVERIFY(QTest::qWaitForWindowExposed(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        QTest::qWait(200);
        const QImage image = frame.view->grabWindow();
        // A grab is in device pixels, so it is divided by the pixel ratio before being compared
        // with the logical size.
        QCOMPARE(image.size() / image.devicePixelRatio(), QSize(1024, 768));
        // Title bar amber, divider amber, page background light grey-blue.
        QCOMPARE(image.pixelColor(700, 4), QColor::fromRgba(0xFFE49423));
        // Column 303 lies inside the divider, which spans 300 to 308.
        QCOMPARE(image.pixelColor(303, 400), QColor::fromRgba(0xFFE49423));
        QCOMPARE(image.pixelColor(700, 600), QColor::fromRgba(0xFFEEF2F6));
        QVERIFY(!TestEnvironment::saveImage(image, QStringLiteral("shell_frame_1024x768.png")).isEmpty());
    }

    // Search mode with typed Chinese text, a toast and the restore symbol.
    void searchModeAndToast()
    {
        ShellFrame frame;
        QVERIFY(QTest::qWaitForWindowExposed(frame.view.get()));
        QVERIFY(frame.waitUntilSettled());
        QQuickItem *screen = frame.topScreen();
        frame.click(frame.find(QStringLiteral("searchButton"), screen));
        QQuickItem *field = frame.find(QStringLiteral("searchField"), screen);
        QVERIFY(field);
        // Set directly, since simulated key clicks take single Latin characters and could not type
        // this text.
        field->setProperty("text", QStringLiteral("  光明 نور "));
        frame.windowManager->report(true);
        frame.container->read(contextServiceProvider)
            .showToast(frame.container->read(localizationProvider).translate(QStringLiteral("enter_search_text")));
        // Gives the toast time to fade in before the grab.
        QTest::qWait(600);
        QVERIFY(!TestEnvironment::saveImage(frame.view->grabWindow(), QStringLiteral("shell_frame_search_toast.png"))
                     .isEmpty());
    }
};

QTEST_MAIN(ShellScreenshotTest)
#include "shell_screenshot_test.moc"
