#include "features/study/presentation/providers/notes_provider.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/container/qml_singleton.h"
#include "features/study/data/study_access.h"

#include <QDebug>

#include <algorithm>

namespace mirvale {

const Provider<NoteShelf> noteShelfProvider{"noteShelf", [](Container &c) { return std::make_shared<NoteShelf>(c); }};

namespace {
qint64 placeOf(qint64 chapter, qint64 from) { return chapter * 1000 + from; }
} // namespace

NoteShelf::NoteShelf(Container &container)
    : m_container(container)
    , m_access(container.read(studyAccessProvider))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(kSaveDelayMs);
    connect(&m_pause, &QTimer::timeout, this, &NoteShelf::saveNow);
    fireAndForget(load(), QStringLiteral("Reading the notes"));
}

NoteShelf::~NoteShelf() { saveNow(); }

NoteShelf *NoteShelf::create(QQmlEngine *qmlEngine, QJSEngine *) { return qmlSingleton(qmlEngine, noteShelfProvider); }

QCoro::Task<> NoteShelf::load()
{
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
    m_unsaved.insert(placeOf(note.chapterNumber, note.fromVerse), note);
    m_pause.start();
    emit stateChanged();
}

void NoteShelf::saveNow()
{
    m_pause.stop();
    for (const Note &note : std::as_const(m_unsaved))
        m_access.post([note](StudyStore &store) { store.saveNote(note); });
    m_unsaved.clear();
}

void NoteShelf::flush()
{
    saveNow();
    m_access.drain();
}

} // namespace mirvale
