#pragma once

#include "core/container/container_element.h"
#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QString>

namespace mirvale {

// The about sheet's text: one HTML document in Chinese with a closing paragraph in Arabic, and the
// rules the sheet renders it by.
class InfoDocument : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    // The base text size the sheet renders at; the line height follows it.
    Q_PROPERTY(qreal fontPixelSize READ fontPixelSize WRITE setFontPixelSize NOTIFY htmlChanged FINAL)
    // The links' colour, from the theme; the rich-text engine's own where none is set.
    Q_PROPERTY(QColor linkColor READ linkColor WRITE setLinkColor NOTIFY htmlChanged FINAL)
    Q_PROPERTY(QString html READ html NOTIFY htmlChanged FINAL)
public:
    // Marks an element to be laid out right to left.
    static constexpr const char *kRtlClass = "dir-rtl";

    explicit InfoDocument(QObject *parent = nullptr);

    // The document as written, its link pointing at the owner web site's Arabic home.
    [[nodiscard]] static QString document();
    // The renderer's per-element style rule: an element whose class list holds "dir-rtl" gets the
    // declaration direction: rtl (and the rich-text engine's own dir attribute, which is what it
    // lays out by); every block gets the base line height, in whole pixels; a link gets linkColor
    // when it is valid.
    [[nodiscard]] static QString styledForRenderer(const QString &html, qreal lineHeightPixels,
                                                   const QColor &linkColor = {});
    // The document as the sheet renders it at a base text size: line height 1.8 times that size.
    [[nodiscard]] static QString renderedHtml(qreal fontPixelSize, const QColor &linkColor = {});
    static constexpr qreal kLineHeight = 1.8;

    [[nodiscard]] qreal fontPixelSize() const { return m_fontPixelSize; }
    void setFontPixelSize(qreal size);
    [[nodiscard]] QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor &color);
    [[nodiscard]] QString html() const { return renderedHtml(m_fontPixelSize, m_linkColor); }

    // The about sheet's size in a window: at most 800 wide and the window height − 95 high.
    static constexpr qreal kSheetMaxWidth = 800;
    static constexpr qreal kSheetHeightGap = 95;
    [[nodiscard]] static QSizeF sheetSize(QSizeF windowSize);
    Q_INVOKABLE QSizeF sheetSizeFor(QSizeF windowSize) const { return sheetSize(windowSize); }

    // A link click: hands the address to the URL opener.
    Q_INVOKABLE void openLink(const QString &address);

signals:
    void htmlChanged();

private:
    qreal m_fontPixelSize = 14;
    QColor m_linkColor;
};

} // namespace mirvale
