// Every icon drawn at the screen's scale (QT_SCALE_FACTOR, set per run by CTest) with the renderer
// of the run: read back from the window and laid over the same outline drawn here at that scale.
#include "support/fake_window_manager.h"
#include "support/quick_frame.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>

using namespace mirvale;

namespace {

// Which pixels of the image are ink: darker than half-way between black and white.
QList<bool> inkOf(const QImage &image)
{
    QList<bool> ink;
    ink.reserve(image.width() * image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink << (qGray(image.pixel(x, y)) < 128);
    return ink;
}

// The icon's outline as an SVG document drawn with Qt's own SVG renderer, `pixels` square.
QImage reference(const QString &outline, int pixels)
{
    const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                                       "<path fill-rule=\"evenodd\" d=\"%1\"/></svg>")
                            .arg(outline);
    QSvgRenderer renderer(svg.toUtf8());
    QImage image(pixels, pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    return image;
}

} // namespace

class IconScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void everyIconIsDrawnWhole()
    {
        auto windowManager = std::make_shared<FakeWindowManager>();
        Container container{std::vector<Override>{
            override(windowManagerProvider, [windowManager](Container &) { return windowManager; })}};
        await(container.read(localizationProvider).initialize());
        QQuickView view;
        LocalOnlyNetwork::install(*view.engine()); // as the program's engine: nothing goes out
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        attachContainer(container, *view.engine());
        view.setSource(QuickFrame::testFile(QStringLiteral("icon_grid.qml")));
        QVERIFY2(view.status() == QQuickView::Ready, qPrintable(view.errors().value(0).toString()));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(200);

        const qreal scale = view.devicePixelRatio();
        QCOMPARE(scale, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
        const QImage window = view.grabWindow();
        const QString backend = qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software")
            ? QStringLiteral("software")
            : QStringLiteral("default");
        const QString name = QStringLiteral("icons_at_%1_%2.png").arg(scale).arg(backend);
        QVERIFY(!TestEnvironment::saveImage(window, name).isEmpty());

        const QVariantMap outlines = view.rootObject()->property("outlines").toMap();
        QVERIFY(outlines.size() > 10);
        QStringList faults;
        for (auto it = outlines.cbegin(); it != outlines.cend(); ++it) {
            QQuickItem *icon = quick_items::first(view.rootObject(), QStringLiteral("icon_") + it.key());
            QVERIFY(icon);
            const QRectF logical = icon->mapRectToScene(QRectF(0, 0, icon->width(), icon->height()));
            const QRect cell(qRound(logical.x() * scale), qRound(logical.y() * scale), qRound(logical.width() * scale),
                             qRound(logical.height() * scale));
            const QList<bool> drawn = inkOf(window.copy(cell));
            const QList<bool> wanted = inkOf(reference(it.value().toString(), cell.width()));
            // Edge pixels may fall either way: only ink with no counterpart within a pixel counts. A
            // missing, cut, shifted or blurred icon has far more.
            const int side = cell.width();
            const auto near = [side](const QList<bool> &ink, int x, int y) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < side && ny < side && ink.value(ny * side + nx))
                            return true;
                    }
                return false;
            };
            qsizetype wantedInk = 0;
            qsizetype unmatched = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const bool want = wanted.value(y * side + x);
                    const bool got = drawn.value(y * side + x);
                    wantedInk += want;
                    unmatched += (want && !near(drawn, x, y)) || (got && !near(wanted, x, y));
                }
            const double share = double(unmatched) / double(wantedInk);
            if (share > 0.03)
                faults << QStringLiteral("%1: %2 % of its ink unmatched").arg(it.key()).arg(qRound(share * 100));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(IconScaleTest)
#include "icon_scale_test.moc"
