/*
 * Keeps the one message that a screen reader is given and signals its changes. Toasts, recited
 * verses and opened sheets all end in say(), which replaces the message, so a later text displaces
 * an earlier one. Recitation changes are filtered by the last verse spoken.
 */
#include "features/enterpretations/presentation/components/accessibility/screen_reader_announcer.h"

#include "core/container/container.h"
#include "core/container/qml_singleton.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"

#include <QAccessible>
#include <QQueue>

namespace mirvale {

const Provider<ScreenReaderAnnouncer> screenReaderAnnouncerProvider{
    "screenReaderAnnouncerProvider", [](Container &c) { return std::make_unique<ScreenReaderAnnouncer>(c); }};

ScreenReaderAnnouncer::ScreenReaderAnnouncer(Container &container)
    : m_container(container)
    , m_audio(&container.read(audioPlayerProvider))
{
    connect(m_audio, &AudioPlayerProvider::stateChanged, this, &ScreenReaderAnnouncer::recitationChanged);
    ToastController *toasts = container.read(contextServiceProvider).toasts();
    // Passing this as context ends the connection with the announcer. A toast change that leaves
    // the text empty is ignored by say().
    connect(toasts, &ToastController::toastChanged, this, [this, toasts] { say(toasts->text()); });
}

ScreenReaderAnnouncer *ScreenReaderAnnouncer::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return qmlSingleton(qmlEngine, screenReaderAnnouncerProvider);
}

QString ScreenReaderAnnouncer::recitingText(const QString &pattern, qint64 chapter, qint64 verse)
{
    return pattern.arg(chapter).arg(verse);
}

void ScreenReaderAnnouncer::say(const QString &text)
{
    if (text.isEmpty())
        return;
    // A text equal to the last one would change nothing, and a reader would hear nothing.
    if (text == m_message) {
        // The message goes through empty, so listeners see two changes: from "x" to "" and back to
        // "x".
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
    // Searches breadth first from the sheet itself, so the dialog nearest the top gives the name.
    // If no item has the dialog role, nothing is said.
    QQueue<QQuickItem *> items;
    items.enqueue(sheet);
    while (!items.isEmpty()) {
        QQuickItem *item = items.dequeue();
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(item);
        // The query returns null for an item without an accessible interface; its children are
        // still searched.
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

void ScreenReaderAnnouncer::recitationChanged()
{
    if (!m_audio)
        return;
    const AudioPlayerState &state = m_audio->state();
    if (!state.isPlaying) {
        // Zero matches no real verse, so after a pause the current verse is announced again.
        m_saidChapter = m_saidVerse = 0;
        return;
    }
    // A verse number of zero or below means there is no verse to name, and the remembered one
    // stays as it is.
    if (state.currentVerseNumber <= 0
        || (state.chapterNumber == m_saidChapter && state.currentVerseNumber == m_saidVerse))
        return;
    m_saidChapter = state.chapterNumber;
    m_saidVerse = state.currentVerseNumber;
    const QString pattern = m_container.read(localizationProvider).translate(QStringLiteral("a11y_reciting"));
    say(recitingText(pattern, m_saidChapter, m_saidVerse));
}

} // namespace mirvale
