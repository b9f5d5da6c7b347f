/*
 * Draws single-path icons for QML through an image provider. source packs colour and outline into
 * an image URL, the engine hands the part after the host to the provider as the id, and render
 * unpacks that id and paints it. The id's format is therefore shared by source and render and must
 * change in both together.
 */
#include "core/presentation/components/icon_image.h"

#include <QImage>
#include <QPainter>
#include <QQuickImageProvider>
#include <QSvgRenderer>

namespace mirvale {

namespace {

class IconImageProvider final : public QQuickImageProvider
{
public:
    IconImageProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        QImage image = IconImage::render(id, requestedSize);
        if (size)
            *size = image.size();
        return image;
    }
};

} // namespace

IconImage *IconImage::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    // addImageProvider gives the engine ownership of the provider, so it is not deleted here.
    const QString name = QString::fromLatin1(kProviderName);
    if (qmlEngine && !qmlEngine->imageProvider(name))
        qmlEngine->addImageProvider(name, new IconImageProvider);
    return new IconImage(nullptr);
}

QUrl IconImage::source(const QString &outline, const QColor &color) const
{
    if (outline.isEmpty())
        return {};
    // The id: the colour as AARRGGBB (a '#' would start the URL's fragment), a slash, the outline.
    QUrl url;
    url.setScheme(QStringLiteral("image"));
    url.setHost(QString::fromLatin1(kProviderName));
    url.setPath(QLatin1Char('/') + color.name(QColor::HexArgb).mid(1) + QLatin1Char('/') + outline);
    return url;
}

QImage IconImage::render(const QString &id, QSize pixels)
{
    // Only the first slash separates: "ff112233/M0 0h24" gives the colour #ff112233 and the
    // outline "M0 0h24". Without a slash, or with one at the very start, the colour stays invalid
    // and the picture transparent.
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    const QColor color(slash > 0 ? QLatin1Char('#') + id.left(slash) : QString());
    const QString outline = slash > 0 ? id.mid(slash + 1) : QString();
    const QSize size(pixels.width() > 0 ? pixels.width() : 24, pixels.height() > 0 ? pixels.height() : 24);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!color.isValid() || outline.isEmpty())
        return image;
    // SVG takes no #AARRGGBB: the alpha goes into an attribute of its own.
    const QString document = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                                            "<path fill-rule=\"evenodd\" fill=\"%1\" fill-opacity=\"%2\" d=\"%3\"/>"
                                            "</svg>")
                                 .arg(color.name(QColor::HexRgb))
                                 .arg(color.alphaF())
                                 .arg(outline.toHtmlEscaped());
    QSvgRenderer renderer(document.toUtf8());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

} // namespace mirvale
