#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QSizeF>
#include <QString>

namespace mirvale {

class Container;

// The about sheet's text: one HTML document in Chinese with a closing paragraph in Arabic, and the
// rules the sheet renders it by.
class InfoDocument : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString html READ renderedHtml CONSTANT FINAL)
public:
    // Marks an element to be laid out right to left.
    static constexpr const char *kRtlClass = "dir-rtl";

    explicit InfoDocument(QObject *parent = nullptr);

    // The document as written, its link pointing at the owner web site's Arabic home.
    [[nodiscard]] static QString html();
    // The renderer's per-element style rule: an element whose class list holds "dir-rtl" gets the
    // declaration direction: rtl (and the rich-text engine's own dir attribute, which is what it
    // lays out by); every block gets the base line height.
    [[nodiscard]] static QString styledForRenderer(const QString &html, qreal lineHeight);
    [[nodiscard]] static QString renderedHtml();
    static constexpr qreal kLineHeight = 1.8;

    // The about sheet's size in a window: at most 800 wide and the window height − 95 high.
    static constexpr qreal kSheetMaxWidth = 800;
    static constexpr qreal kSheetHeightGap = 95;
    [[nodiscard]] static QSizeF sheetSize(QSizeF windowSize);
    Q_INVOKABLE QSizeF sheetSizeFor(QSizeF windowSize) const { return sheetSize(windowSize); }

    // A link click: hands the address to the URL opener.
    Q_INVOKABLE void openLink(const QString &address);

    void classBegin() override {}
    void componentComplete() override;

private:
    Container *m_container = nullptr;
};

} // namespace mirvale
