/*
 * Tracks which text edit holds the selection and answers for it by reading that edit's own
 * properties, so no copy of the selected text is kept. An edit reports through selectionChanged(),
 * which deselects the edit before it, remembers the new one and has its window's events filtered.
 * From then on a press in that window can end the selection, unless it lands on the edit or on a
 * visible item registered with keepFor(). Copying goes through the container found from the
 * engine.
 */
#include "core/presentation/components/text_selection.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/utils/helpers.h"

#include <QMouseEvent>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <algorithm>

namespace mirvale {

namespace {
QTextDocument *documentOf(QQuickItem *edit)
{
    auto *quickDocument = edit ? edit->property("textDocument").value<QQuickTextDocument *>() : nullptr;
    return quickDocument ? quickDocument->textDocument() : nullptr;
}

bool hasSelection(QQuickItem *edit)
{
    // An item without these properties reads as 0 and 0, hence as having no selection.
    return edit && edit->property("selectionStart").toInt() != edit->property("selectionEnd").toInt();
}
} // namespace

TextSelection::TextSelection(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

TextSelection *TextSelection::create(QQmlEngine *qmlEngine, QJSEngine *) { return new TextSelection(qmlEngine); }

bool TextSelection::active() const { return hasSelection(m_edit); }

QString TextSelection::text() const
{
    if (!active())
        return {};
    return plainText(documentOf(m_edit), m_edit->property("selectionStart").toInt(),
                     m_edit->property("selectionEnd").toInt());
}

void TextSelection::selectionChanged(QQuickItem *edit)
{
    if (!edit)
        return;
    if (hasSelection(edit)) {
        // m_edit stays set after its selection empties, so active() has to ask the edit itself. A
        // selection that grows or returns in the same edit skips this block, which keeps the
        // destroyed connection single.
        if (m_edit != edit) {
            // One selection at a time, as in a browser.
            if (QPointer<QQuickItem> previous = m_edit) {
                disconnect(previous, &QObject::destroyed, this, nullptr);
                QMetaObject::invokeMethod(previous, "deselect");
            }
            m_edit = edit;
            watchWindow(edit->window());
            // A card scrolled out of the list takes its selection with it.
            connect(edit, &QObject::destroyed, this, [this] {
                // The QPointer is already null when destroyed is emitted, so listeners reading
                // active() and text() now get false and an empty string.
                emit activeChanged();
                emit textChanged();
            });
        }
    } else if (m_edit != edit) {
        // An edit that has been replaced reports its loss late; the current selection is not
        // affected.
        return;
    }
    emit activeChanged();
    emit textChanged();
}

void TextSelection::copy()
{
    const QString selected = text();
    if (selected.isEmpty())
        return;
    Container *container = Container::of(m_engine);
    if (!container)
        return;
    // A non-empty text() means that m_edit is set, so it needs no check of its own here.
    QQuickWindow *window = m_edit->window();
    const QSizeF size = window ? QSizeF(window->size()) : QSizeF();
    fireAndForget(Helpers::shareText(*container, size, selected), QStringLiteral("Copying the selected text"));
}

void TextSelection::clear()
{
    if (QPointer<QQuickItem> edit = m_edit)
        QMetaObject::invokeMethod(edit, "deselect");
}

void TextSelection::askToMark()
{
    if (active())
        emit markAsked(m_edit);
}

void TextSelection::keepFor(QQuickItem *item)
{
    // Items destroyed since the last call leave null pointers behind; they are dropped here so the
    // list does not grow.
    m_keepers.removeIf([](const QPointer<QQuickItem> &kept) { return !kept; });
    if (item && !m_keepers.contains(item))
        m_keepers.append(item);
}

void TextSelection::fixLineHeight(QQuickTextDocument *document, qreal lineHeight)
{
    if (document)
        fixLineHeight(document->textDocument(), lineHeight);
}

void TextSelection::fixLineHeight(QTextDocument *document, qreal lineHeight)
{
    if (!document || lineHeight <= 0)
        return;
    // Changing the blocks changes the edit's text, which calls this again: only once.
    bool fixed = true;
    // Stops at the first block that differs. With a height of 30, blocks at 30, 30 and 0 end the
    // loop on the third, and the whole document is formatted.
    for (QTextBlock block = document->begin(); fixed && block.isValid(); block = block.next())
        fixed = block.blockFormat().lineHeightType() == QTextBlockFormat::FixedHeight
            && block.blockFormat().lineHeight() == lineHeight;
    if (fixed)
        return;
    // What QQuickText does to a rich text's document; for plain text it places its lines alike.
    QTextBlockFormat format;
    format.setLineHeight(lineHeight, QTextBlockFormat::FixedHeight);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    // Merging sets only the line height; alignment, margins and other block properties stay.
    cursor.mergeBlockFormat(format);
}

QString TextSelection::plainText(QTextDocument *document, int start, int end)
{
    if (!document || start == end)
        return {};
    QTextCursor cursor(document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor.selection().toPlainText();
}

void TextSelection::watchWindow(QQuickWindow *window)
{
    if (!window)
        return;
    // A window that has been destroyed leaves a null entry, which cannot match since `window` is
    // not null here.
    for (const QPointer<QQuickWindow> &watched : std::as_const(m_windows))
        if (watched == window)
            return;
    m_windows.append(window);
    window->installEventFilter(this);
}

bool TextSelection::eventFilter(QObject *watched, QEvent *event)
{
    // A press anywhere but on the selected text lets the selection go.
    if (event->type() == QEvent::MouseButtonPress && m_edit && m_edit->window() == watched) {
        const auto *press = static_cast<QMouseEvent *>(event);
        const QPointF local = m_edit->mapFromScene(press->scenePosition());
        const bool kept = std::any_of(m_keepers.cbegin(), m_keepers.cend(), [&](const QPointer<QQuickItem> &item) {
            return item && item->isVisible() && item->contains(item->mapFromScene(press->scenePosition()));
        });
        if ((!m_edit->contains(local) || !m_edit->isVisible()) && !kept)
            clear();
    }
    // The press is not consumed, so whatever lies under it still receives it.
    return QObject::eventFilter(watched, event);
}

} // namespace mirvale
