#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QString>

QT_BEGIN_NAMESPACE
class QTextDocument;
QT_END_NAMESPACE

namespace mirvale {

// The one text selection of the reading cards. Each selectable text (SelectionLayer.qml) hands its
// TextEdit over when it gets a selection; a selection elsewhere or a press outside it clears the
// one before, and Ctrl+C copies it as plain text. The edits never take the focus, so the page's
// shortcuts keep working while text is selected.
class TextSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ active NOTIFY activeChanged FINAL)
    Q_PROPERTY(QString text READ text NOTIFY textChanged FINAL)
public:
    explicit TextSelection(QQmlEngine *engine, QObject *parent = nullptr);
    static TextSelection *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] bool active() const;
    // The selected text as plain text: paragraph and line separators as "\n", no-break spaces as spaces.
    [[nodiscard]] QString text() const;

    // `edit` (a TextEdit) now holds a selection, or (empty) no longer does.
    Q_INVOKABLE void selectionChanged(QQuickItem *edit);
    // Puts the selection on the clipboard (through the share facility, as the card's copy action does).
    Q_INVOKABLE void copy();
    Q_INVOKABLE void clear();
    // The reader asks to mark the selected text: the selecting edit's highlight bar takes the keys.
    Q_INVOKABLE void askToMark();
    // A press on `item` (the highlight bar over the selection) keeps the selection.
    Q_INVOKABLE void keepFor(QQuickItem *item);

    // Gives every block of `document` the fixed line height a Text item with lineHeightMode
    // FixedHeight gives its lines, so the edit lays the text out line for line as the Text does.
    Q_INVOKABLE static void fixLineHeight(QQuickTextDocument *document, qreal lineHeight);
    static void fixLineHeight(QTextDocument *document, qreal lineHeight);
    [[nodiscard]] static QString plainText(QTextDocument *document, int start, int end);

signals:
    void activeChanged();
    void textChanged();
    void markAsked(QQuickItem *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindow(QQuickWindow *window);

    QQmlEngine *m_engine;
    QPointer<QQuickItem> m_edit;
    QList<QPointer<QQuickWindow>> m_windows;
    QList<QPointer<QQuickItem>> m_keepers;
};

} // namespace mirvale
