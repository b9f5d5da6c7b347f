// A short journey run with each scene-graph renderer: the software one the other journeys use, and the
// default one a desktop without a GPU gets (OpenGL through Mesa's llvmpipe on the X server). What the
// screen shows is read back from the X server, so a window that draws but never reaches the screen
// fails here.
#include "journey_support.h"

#include <QImage>
#include <QTest>

#include <optional>

namespace {
const QString kSearchWord = QStringLiteral("石榴");
const QRgb kAmber = 0xFFE49423;
// The settings sheet's header.
const QRgb kMaroon = 0xFF800000;

bool near(QRgb a, QRgb b)
{
    constexpr int kTolerance = 12;
    return std::abs(qRed(a) - qRed(b)) <= kTolerance && std::abs(qGreen(a) - qGreen(b)) <= kTolerance
        && std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

QRect rectOf(const QJsonObject &item)
{
    return QRectF(item.value(QLatin1String("x")).toDouble(), item.value(QLatin1String("y")).toDouble(),
                  item.value(QLatin1String("width")).toDouble(), item.value(QLatin1String("height")).toDouble())
        .toAlignedRect();
}

// Share of the pixels in `area` for which `test` holds.
template<typename Test>
double share(const QImage &image, QRect area, Test test)
{
    area &= image.rect();
    if (area.isEmpty())
        return 0;
    qint64 count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    return double(count) / (double(area.width()) * area.height());
}
} // namespace

class RendererJourneyTest : public QObject
{
    Q_OBJECT

    // The screen comes to show the title bar in amber and dark text on light ground in the item
    // `card` (pages slide in and cards arrive a frame later, so it is read until it does, or the
    // time is up); the last reading is saved for a person to look at. With `header`, the card's top
    // rows must show in that colour too: the page under a sheet has amber and dark text as well, so
    // only the sheet's own header tells that the sheet is on the screen.
    static void checkScreen(ProgramSession &program, const QString &card, const QString &fileName,
                            std::optional<QRgb> header = std::nullopt)
    {
        QImage pixels;
        QString last;
        const bool shown = ProgramSession::waitUntil(
            [&] {
                pixels = program.screenPixels();
                const QRect bar = rectOf(program.item(QStringLiteral("customAppBar")));
                const QRect cardRect = rectOf(program.item(card));
                const QRect text = cardRect & pixels.rect().adjusted(0, bar.bottom() + 1, 0, 0);
                if (pixels.isNull() || bar.isEmpty() || text.isEmpty()) {
                    last = QStringLiteral("no screen, title bar or %1").arg(card);
                    return false;
                }
                const double amber = share(pixels, bar, [](QRgb p) { return near(p, kAmber); });
                // Ink, not a black window: some dark pixels, most of them light.
                const double dark = share(pixels, text, [](QRgb p) { return qGray(p) < 140; });
                last = QStringLiteral("title bar %1 amber, %2 of the text area dark").arg(amber).arg(dark);
                double headerShare = 1;
                if (header) {
                    // Below the rounded corners, above the header's own text.
                    const QRect top(cardRect.left() + 12, cardRect.top() + 2, cardRect.width() - 24, 6);
                    headerShare = share(pixels, top, [&](QRgb p) { return near(p, *header); });
                    last += QStringLiteral(", %1 of the header in its colour").arg(headerShare);
                }
                return amber > 0.5 && dark > 0.002 && dark < 0.4 && headerShare > 0.9;
            },
            10000);
        QVERIFY(!pixels.isNull());
        QVERIFY(!TestEnvironment::saveImage(pixels, QStringLiteral("e2e/") + fileName).isEmpty());
        QVERIFY2(shown, qPrintable(last));
    }

private slots:
    void firstStartDrawerSearchSettings_data()
    {
        QTest::addColumn<bool>("software");
        QTest::newRow("software renderer") << true;
        QTest::newRow("default renderer") << false;
    }

    void firstStartDrawerSearchSettings()
    {
        QFETCH(bool, software);
        const QString suffix = software ? QStringLiteral("software") : QStringLiteral("default");
        Journey journey;
        ProgramSession::Options options = journey.options();
        if (!software)
            options.unset << QStringLiteral("QT_QUICK_BACKEND");
        ProgramSession program(options);
        QString why;
        QVERIFY2(program.start(&why), qPrintable(why));
        QVERIFY2(program.waitForItem(QStringLiteral("rangeDetails"), 30000), program.log().constData());
        checkScreen(program, QStringLiteral("rangeDetails"), QStringLiteral("renderer_%1_chapter1.png").arg(suffix));
        if (QTest::currentTestFailed())
            return;

        QVERIFY(openChapterTwo(program));
        checkScreen(program, QStringLiteral("rangeDetails"), QStringLiteral("renderer_%1_chapter2.png").arg(suffix));
        if (QTest::currentTestFailed())
            return;

        QVERIFY(program.click(QStringLiteral("searchButton")));
        QVERIFY(program.waitForItem(QStringLiteral("searchField")));
        QVERIFY(program.click(QStringLiteral("searchField")));
        // The field takes the keys once it has the focus; typed before, they would go nowhere.
        QVERIFY(program.waitUntil(
            [&] { return program.property(QStringLiteral("searchField"), QStringLiteral("activeFocus")).toBool(); }));
        QVERIFY(program.typeInto(QStringLiteral("searchField"), kSearchWord));
        program.key(QStringLiteral("Return"));
        QVERIFY(program.waitForItem(QStringLiteral("searchScreen")));
        QVERIFY(program.waitUntil([&] { return program.has(QStringLiteral("rangeDetails")); }));
        checkScreen(program, QStringLiteral("searchList"), QStringLiteral("renderer_%1_search.png").arg(suffix));
        if (QTest::currentTestFailed())
            return;

        QVERIFY(program.click(QStringLiteral("moreMenuButton")));
        QVERIFY(program.waitForItem(QStringLiteral("moreMenuEntry2")));
        QVERIFY(program.click(QStringLiteral("moreMenuEntry2")));
        QVERIFY(program.waitForItem(QStringLiteral("fontSizeSlider")));
        checkScreen(program, QStringLiteral("settingsPanel"), QStringLiteral("renderer_%1_settings.png").arg(suffix),
                    kMaroon);
        if (QTest::currentTestFailed())
            return;

        const std::optional<int> code = program.close();
        QVERIFY2(code.has_value(), program.log().constData());
        QCOMPARE(*code, 0);
    }
};

QTEST_MAIN(RendererJourneyTest)
#include "renderer_journey_test.moc"
