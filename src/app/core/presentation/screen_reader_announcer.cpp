/*
 * Turns toasts and explicit calls into one message property whose change notifications are what
 * gets announced. Toast changes and sayOpened() both end in say(), which ignores empty text and
 * makes a repeated text count as a change. The container must outlive this object, which holds a
 * reference to it.
 */
#include "core/presentation/screen_reader_announcer.h"

#include "core/container/container.h"
#include "core/container/qml_singleton.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"

#include <QAccessible>
#include <QQueue>

namespace mirvale {

const Provider<ScreenReaderAnnouncer> screenReaderAnnouncerProvider{
    "screenReaderAnnouncerProvider", [](Container &c) { return std::make_unique<ScreenReaderAnnouncer>(c); }};

ScreenReaderAnnouncer::ScreenReaderAnnouncer(Container &container)
    : m_container(container)
{
    ToastController *toasts = container.read(contextServiceProvider).toasts();
    // A toast that goes away with an empty text is ignored by say(), so the last message stays.
    connect(toasts, &ToastController::toastChanged, this, [this, toasts] { say(toasts->text()); });
}

ScreenReaderAnnouncer *ScreenReaderAnnouncer::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return qmlSingleton(qmlEngine, screenReaderAnnouncerProvider);
}

void ScreenReaderAnnouncer::say(const QString &text)
{
    if (text.isEmpty())
        return;
    // A text equal to the last one would change nothing, and a reader would hear nothing.
    if (text == m_message) {
        // Saying "Copied" twice goes "Copied", "", "Copied": the emptied value has to be signalled
        // too, or bindings would see no difference.
        m_message.clear();
        emit messageChanged();
    }
    m_message = text;
    emit messageChanged();
}

void ScreenReaderAnnouncer::sayOpened(QQuickItem *sheet)
{
    // Without a screen reader nobody would hear it, and the items need no accessible interfaces.
    if (!sheet || !QAccessible::isActive())
        return;
    QQueue<QQuickItem *> items;
    items.enqueue(sheet);
    // Searches breadth first, starting with the sheet itself, so the dialog nearest the top is
    // named and one nested deeper is not. If no item has the Dialog role, nothing is said.
    while (!items.isEmpty()) {
        QQuickItem *item = items.dequeue();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        if (face && face->role() == QAccessible::Dialog) {
            const QString pattern =
                m_container.read(localizationProvider).translate(QStringLiteral("a11y_sheet_opened"));
            say(pattern.arg(face->text(QAccessible::Name)));
            return;
        }
        for (QQuickItem *child : item->childItems())
            items.enqueue(child);
    }
}

} // namespace mirvale
