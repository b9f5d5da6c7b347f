/*
 * Answers from notes held in memory, newest change first, and writes changes to the store in
 * batches behind them. A change updates m_notes for the views and puts the same note in m_unsaved,
 * where empty text stands for a deletion. saveNow hands that batch to keep, and a note that fails
 * goes back to m_unsaved unless a later change has overtaken it. The stored notes arrive after
 * construction, so adopt merges them with what was typed meanwhile.
 */
#include "features/study/presentation/providers/notes_provider.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/container/qml_singleton.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "features/study/data/study_access.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace mirvale {

const Provider<NoteShelf> noteShelfProvider{"noteShelf", [](Container &c) { return std::make_shared<NoteShelf>(c); }};

namespace {
// Chapter 2, verse 255 gives 2255. Keys stay distinct only while verse numbers are below 1000, and
// ranges that start at the same verse share one key.
qint64 placeOf(qint64 chapter, qint64 from) { return chapter * 1000 + from; }
} // namespace

NoteShelf::NoteShelf(Container &container)
    : m_container(container)
    , m_access(container.read(studyAccessProvider))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(kSaveDelayMs);
    // Each edit that changes a note restarts this single-shot timer, so a run of typing is written
    // once, kSaveDelayMs after its last change.
    connect(&m_pause, &QTimer::timeout, this, &NoteShelf::saveNow);
    fireAndForget(load(), QStringLiteral("Reading the notes"));
}

NoteShelf::~NoteShelf()
{
    m_pause.stop();
    // keep is not used here, since it touches members after its write; each posted job carries its
    // own copy of a note instead.
    for (const Note &note : std::as_const(m_unsaved))
        m_access.post([note](StudyStore &store) { store.saveNote(note); });
}

NoteShelf *NoteShelf::create(QQmlEngine *qmlEngine, QJSEngine *) { return qmlSingleton(qmlEngine, noteShelfProvider); }

QCoro::Task<> NoteShelf::load()
{
    // Taken before the wait, during which this object may be destroyed; test it before touching
    // any member afterwards.
    const HolderGuard guard = this->guard();
    QCoro::Task<QList<Note>> read = m_access.run<QList<Note>>([](StudyStore &store) { return store.notes(); });
    QList<Note> stored;
    try {
        stored = co_await std::move(read);
    } catch (const std::exception &e) {
        qCWarning(lcStudy, "notes not read: %s", e.what());
    }
    if (guard)
        adopt(std::move(stored));
}

void NoteShelf::adopt(QList<Note> stored)
{
    // What was typed before the file answered stays as typed.
    for (auto it = m_unsaved.cbegin(); it != m_unsaved.cend(); ++it)
        stored.removeIf([&](const Note &n) { return placeOf(n.chapterNumber, n.fromVerse) == it.key(); });
    // A place whose waiting text is empty has no note in m_notes, so nothing is put back and the
    // deletion holds against the stored note.
    for (const Note &note : std::as_const(m_notes))
        if (m_unsaved.contains(placeOf(note.chapterNumber, note.fromVerse)))
            stored.prepend(note);
    m_notes = std::move(stored);
    emit stateChanged();
}

QString NoteShelf::textIn(qint64 chapter, qint64 from, qint64 to) const
{
    const auto it =
        std::find_if(m_notes.cbegin(), m_notes.cend(), [&](const Note &n) { return n.isIn(chapter, from, to); });
    return it == m_notes.cend() ? QString() : it->text;
}

void NoteShelf::edit(qint64 chapter, qint64 from, qint64 to, QString text)
{
    if (chapter <= 0 || from <= 0 || to < from)
        return;
    text.truncate(kMaxLength);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    auto it = std::find_if(m_notes.begin(), m_notes.end(), [&](const Note &n) { return n.isIn(chapter, from, to); });
    Note note = it == m_notes.end() ? Note{chapter, from, to, {}, now, now} : *it;
    if (it != m_notes.end() && note.text == text)
        return;
    note.text = text;
    note.updatedAt = now;
    if (it != m_notes.end())
        m_notes.erase(it);
    if (!text.isEmpty())
        m_notes.prepend(note);
    // Queued even when the text is empty and no note was held: during the first read the store may
    // have one not yet in memory, and this entry makes adopt leave it out.
    m_unsaved.insert(placeOf(note.chapterNumber, note.fromVerse), note);
    m_pause.start();
    emit stateChanged();
}

void NoteShelf::saveNow()
{
    m_pause.stop();
    if (m_unsaved.isEmpty())
        return;
    QList<Note> notes = m_unsaved.values();
    // Emptied before the write starts, so an entry that keep finds here when it resumes belongs to
    // a later change.
    m_unsaved.clear();
    fireAndForget(keep(std::move(notes)), QStringLiteral("Keeping the notes"));
}

namespace {
struct Kept
{
    QList<Note> failed;
    QString error;
};
} // namespace

QCoro::Task<> NoteShelf::keep(QList<Note> notes)
{
    const HolderGuard guard = this->guard();
    QCoro::Task<Kept> write = m_access.run<Kept>([notes](StudyStore &store) {
        Kept kept;
        for (const Note &note : notes) {
            try {
                store.keepNote(note);
            } catch (const std::exception &e) {
                kept.failed << note;
                kept.error = QString::fromStdString(e.what());
            }
        }
        return kept;
    });
    const Kept kept = co_await std::move(write);
    if (!guard)
        co_return;
    for (const Note &note : kept.failed) {
        const qint64 place = placeOf(note.chapterNumber, note.fromVerse);
        // A later edit of the place is written in its own turn and wins over this one.
        const auto now = std::find_if(m_notes.cbegin(), m_notes.cend(),
                                      [&](const Note &n) { return placeOf(n.chapterNumber, n.fromVerse) == place; });
        // m_unsaved alone cannot show a later change that was already handed over. If "a" fails
        // after "ab" was typed and sent off, m_notes holds "ab" and "a" is not queued again.
        const bool unchanged = now == m_notes.cend() ? note.text.isEmpty() : *now == note;
        if (unchanged && !m_unsaved.contains(place))
            m_unsaved.insert(place, note);
    }
    ContextService &context = m_container.read(contextServiceProvider);
    if (!kept.failed.isEmpty()) {
        qCWarning(lcStudy).noquote() << "notes not written:" << kept.error;
        if (!m_failingTold)
            context.showToast(translated("Note_not_saved"));
        m_failing = m_failingTold = true;
    } else if (m_failing && m_unsaved.isEmpty()) {
        // Reached only after an earlier failure, with this batch written and nothing left waiting,
        // so ordinary saves stay silent.
        m_failing = m_failingTold = false;
        context.showToast(translated("Note_saved_again"));
    }
}

QString NoteShelf::translated(const char *key) const
{
    return m_container.read(localizationProvider).translate(QString::fromLatin1(key));
}

void NoteShelf::remove(qint64 chapter, qint64 from, qint64 to)
{
    const auto it =
        std::find_if(m_notes.begin(), m_notes.end(), [&](const Note &n) { return n.isIn(chapter, from, to); });
    if (it == m_notes.end())
        return;
    const Note gone = std::move(*it);
    m_notes.erase(it);
    Note removal = gone;
    removal.text.clear();
    removal.updatedAt = QDateTime::currentDateTimeUtc();
    m_unsaved.insert(placeOf(gone.chapterNumber, gone.fromVerse), removal);
    saveNow();
    emit stateChanged();
    // The toast may outlast the shelf; its callback then finds a null pointer and does nothing.
    QPointer<NoteShelf> self(this);
    m_container.read(contextServiceProvider).showToast(translated("Note_deleted"), translated("Undo"), [self, gone] {
        if (self)
            self->restore(gone);
    });
}

void NoteShelf::restore(const Note &note)
{
    const qint64 place = placeOf(note.chapterNumber, note.fromVerse);
    // An occupied place is left alone, so a second Undo, or one after a new note was typed there,
    // changes nothing.
    if (note.text.isEmpty() || std::any_of(m_notes.cbegin(), m_notes.cend(), [&](const Note &n) {
            return placeOf(n.chapterNumber, n.fromVerse) == place;
        }))
        return;
    // Back at its place in the newest-change-first order.
    const auto at =
        std::find_if(m_notes.cbegin(), m_notes.cend(), [&](const Note &n) { return n.updatedAt < note.updatedAt; });
    // With notes updated at 12:00 and 10:00, one from 11:00 goes between them; if none is older it
    // goes last.
    m_notes.insert(at, note);
    m_unsaved.insert(place, note);
    saveNow();
    emit stateChanged();
}

void NoteShelf::leave()
{
    // Leaving the editor with a note still unwritten tells the reader again.
    if (!m_unsaved.isEmpty())
        m_failingTold = false;
    // Must follow the test above, since saveNow empties m_unsaved.
    saveNow();
}

void NoteShelf::openEditor(const RangeCard &range)
{
    if (range.chapterNumber > 0 && range.fromVerseNumber > 0)
        emit editorRequested(range.chapterNumber, range.fromVerseNumber);
}

void NoteShelf::flush()
{
    // Must come before drain, so that the notes still in m_unsaved are among the work it waits
    // for.
    saveNow();
    m_access.drain();
}

} // namespace mirvale
