#include "features/study/presentation/providers/highlights_provider.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "features/study/data/study_access.h"

#include <QDebug>

#include <algorithm>

namespace mirvale {

const Provider<HighlightShelf> highlightShelfProvider{"highlightShelf",
                                                      [](Container &c) { return std::make_shared<HighlightShelf>(c); }};

HighlightShelf::HighlightShelf(Container &container)
    : m_access(container.read(studyAccessProvider))
{
    fireAndForget(load(), QStringLiteral("Reading the highlights"));
}

QCoro::Task<> HighlightShelf::load()
{
    const HolderGuard guard = this->guard();
    QCoro::Task<QList<Highlight>> read =
        m_access.run<QList<Highlight>>([](StudyStore &store) { return store.highlights(); });
    QList<Highlight> stored;
    try {
        stored = co_await std::move(read);
    } catch (const std::exception &e) {
        qCWarning(lcStudy, "highlights not read: %s", e.what());
    }
    if (!guard)
        co_return;
    // Those made before the file answered are in it already, or on their way: kept as they are.
    QList<Entry> kept;
    kept.reserve(stored.size() + m_entries.size());
    for (const Highlight &h : stored) {
        const bool mine =
            std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const Entry &e) { return e.id->load() == h.id; });
        if (!mine)
            kept.append({m_nextKey++, std::make_shared<std::atomic<qint64>>(h.id), h});
    }
    m_entries = kept + m_entries;
    emit stateChanged();
}

HighlightShelf::Entry *HighlightShelf::entry(int key)
{
    for (Entry &e : m_entries)
        if (e.key == key)
            return &e;
    return nullptr;
}

QList<Highlight> HighlightShelf::in(qint64 chapter, qint64 from, qint64 to, Highlight::Section section) const
{
    QList<Highlight> found;
    for (const Entry &e : m_entries) {
        const Highlight &h = e.highlight;
        if (h.chapterNumber == chapter && h.fromVerse >= from && h.fromVerse <= to && h.section == section) {
            found.append(h);
            found.last().id = e.key;
        }
    }
    return found;
}

std::optional<Highlight> HighlightShelf::find(int key) const
{
    for (const Entry &e : m_entries)
        if (e.key == key) {
            Highlight h = e.highlight;
            h.id = e.key;
            return h;
        }
    return std::nullopt;
}

int HighlightShelf::add(Highlight highlight)
{
    if (highlight.chapterNumber <= 0 || highlight.fromVerse <= 0 || highlight.toVerse < highlight.fromVerse
        || highlight.quote.isEmpty())
        return 0;
    highlight.colour = std::clamp(highlight.colour, 0, Highlight::kColours - 1);
    highlight.note.truncate(kMaxNoteLength);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    highlight.createdAt = now;
    highlight.updatedAt = now;
    highlight.id = 0;
    Entry made{m_nextKey++, std::make_shared<std::atomic<qint64>>(0), highlight};
    m_access.post([highlight, id = made.id](StudyStore &store) { id->store(store.addHighlight(highlight)); });
    m_entries.append(made);
    emit stateChanged();
    return made.key;
}

bool HighlightShelf::change(int key, int colour, QString note)
{
    Entry *e = entry(key);
    if (!e)
        return false;
    colour = std::clamp(colour, 0, Highlight::kColours - 1);
    note.truncate(kMaxNoteLength);
    if (e->highlight.colour == colour && e->highlight.note == note)
        return true;
    e->highlight.colour = colour;
    e->highlight.note = note;
    e->highlight.updatedAt = QDateTime::currentDateTimeUtc();
    m_access.post([id = e->id, colour, note](StudyStore &store) { store.updateHighlight(id->load(), colour, note); });
    emit stateChanged();
    return true;
}

bool HighlightShelf::remove(int key)
{
    Entry *e = entry(key);
    if (!e)
        return false;
    m_access.post([id = e->id](StudyStore &store) { store.removeHighlight(id->load()); });
    m_entries.removeIf([key](const Entry &x) { return x.key == key; });
    emit stateChanged();
    return true;
}

void HighlightShelf::flush() { m_access.drain(); }

} // namespace mirvale
