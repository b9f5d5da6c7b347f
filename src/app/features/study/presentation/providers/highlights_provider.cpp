/*
 * Keeps the highlights in memory, shows each addition, change and removal at once, and writes it
 * to the study file afterwards. load() fills the list from the file and then lets recheck() look
 * for the quotes in updated content. Each entry has a key that callers use and a shared atomic
 * file id, which stays 0 until its row is written. When a write fails, its coroutine restores what
 * the file holds and tells the reader. The coroutines take a guard before they first wait and stop
 * if it no longer holds afterwards, as the shelf may be gone.
 */
#include "features/study/presentation/providers/highlights_provider.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/services/context_service.h"
#include "core/services/database_service.h"
#include "core/services/localization.h"
#include "core/services/storage_service.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/presentation/models/range_card.h"
#include "features/settings/presentation/providers/script_provider.h"
#include "features/study/data/study_access.h"
#include "features/study/data/text_quote_anchor.h"
#include "features/study/domain/highlight_markup.h"

#include <QHash>

#include <QDebug>

#include <algorithm>

namespace mirvale {

const Provider<HighlightShelf> highlightShelfProvider{"highlightShelf",
                                                      [](Container &c) { return std::make_shared<HighlightShelf>(c); }};

namespace {

// Kept out of the coroutine bodies (g++ 12 mishandles literals inside them).
void tell(Container &container, const char *key)
{
    container.read(contextServiceProvider)
        .showToast(container.read(localizationProvider).translate(QString::fromLatin1(key)));
}
void tellNotKept(Container &container) { tell(container, "Highlight_not_saved"); }
void tellChangeNotKept(Container &container) { tell(container, "Highlight_change_not_saved"); }
void tellRemovalNotKept(Container &container) { tell(container, "Highlight_removal_not_saved"); }

} // namespace

HighlightShelf::HighlightShelf(Container &container)
    : m_container(container)
    , m_access(container.read(studyAccessProvider))
{
    // The constructor does not wait for the file: until it answers the list is empty, and
    // highlights can already be added.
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
        // The list read stays empty after a failure, and the steps below still run, keeping what
        // was added meanwhile.
        qCWarning(lcStudy, "highlights not read: %s", e.what());
    }
    if (!guard)
        co_return;
    // Those made before the file answered are in it already, or on their way: kept as they are.
    QList<Entry> kept;
    kept.reserve(stored.size() + m_entries.size());
    for (const Highlight &h : stored) {
        // A highlight added during the read may have been written before the rows were listed. Its
        // entry then carries the same id and stays, since cards may already hold its key; the row
        // read is dropped so that it does not appear twice.
        const bool mine =
            std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const Entry &e) { return e.id->load() == h.id; });
        if (!mine)
            kept.append(entryOf(m_nextKey++, std::make_shared<std::atomic<qint64>>(h.id), h));
    }
    // Stored ones go first and newer ones after them, because SectionHighlights::at() takes the
    // last of those that overlap.
    m_entries = kept + m_entries;
    emit stateChanged();
    // After a content update the highlights are looked for in the new texts once.
    const std::optional<qint64> version =
        m_container.read(storageServiceProvider).readInt(QString::fromLatin1(DatabaseService::kVersionKey));
    if (version && *version > 0)
        co_await recheck(*version);
}

std::optional<qsizetype> HighlightShelf::locate(const Highlight &highlight, const QString &plain,
                                                ScriptNotifier *script)
{
    const TextQuoteAnchor anchor{highlight.quote, highlight.prefix, highlight.suffix};
    if (const std::optional<qsizetype> at = anchor.locate(plain, highlight.start))
        return at;
    if (!script || !script->traditional())
        return std::nullopt;
    const TextQuoteAnchor shown{script->text(highlight.quote), script->text(highlight.prefix),
                                script->text(highlight.suffix)};
    // When the script changes nothing in the quote or its surroundings, the same search has
    // already failed and is not repeated.
    return shown == anchor ? std::nullopt : shown.locate(plain, highlight.start);
}

StudyStore::HighlightCheck HighlightShelf::check(const Highlight &highlight, const RangeCard &card,
                                                 ScriptNotifier *script)
{
    const QString kind = Highlight::sectionName(highlight.section);
    for (const RangeSection &section : card.sections) {
        if (section.kind != kind)
            continue;
        QStringList blocks;
        for (const RangeBlock &block : section.blocks)
            blocks << block.html;
        // A section that is not split into blocks is searched as one block.
        if (blocks.isEmpty())
            blocks << section.html;
        const std::optional<qsizetype> at = locate(highlight, HighlightMarkup::plainText(blocks), script);
        // The first section of the kind decides, found or not. The offset is kept as the
        // highlight's start, which locate() passes to the next search.
        return {highlight.id, at ? std::optional<qint64>(*at) : std::nullopt};
    }
    return {highlight.id, std::nullopt};
}

QCoro::Task<> HighlightShelf::recheck(qint64 version)
{
    const HolderGuard guard = this->guard();
    QCoro::Task<QList<Highlight>> read =
        m_access.run<QList<Highlight>>([version](StudyStore &store) { return store.highlightsToCheck(version); });
    QList<Highlight> due;
    try {
        due = co_await std::move(read);
    } catch (const std::exception &e) {
        qCWarning(lcStudy, "highlights not looked for in the new content: %s", e.what());
        // Nothing is recorded for this version when the read fails.
        co_return;
    }
    if (!guard || due.isEmpty())
        co_return;
    RangeRepository &ranges = m_container.read(rangeRepositoryProvider);
    ScriptNotifier &script = m_container.read(scriptProvider);
    // One card per range start, read once for all its highlights; none for a verse the content lost.
    QHash<qint64, RangeCard> cards;
    QList<StudyStore::HighlightCheck> checks;
    checks.reserve(due.size());
    for (const Highlight &h : std::as_const(due)) {
        // Chapter and verse in one number: 2:255 becomes 2255. Places stay distinct as long as
        // verse numbers are below 1000.
        const qint64 place = h.chapterNumber * 1000 + h.fromVerse;
        if (!cards.contains(place)) {
            RangeCard card;
            try {
                const qint64 id = co_await ranges.getVerseRangeId(h.chapterNumber, h.fromVerse);
                // Checked after each wait in the loop, before anything more is read or logged,
                // since the shelf can go between two reads.
                if (!guard)
                    co_return;
                const Range range = co_await ranges.getSingle(id);
                if (!guard)
                    co_return;
                card = RangeCard::of(range, &script);
            } catch (const std::exception &e) {
                if (!guard)
                    co_return;
                qCInfo(lcStudy, "range of %lld:%lld not read: %s", h.chapterNumber, h.fromVerse, e.what());
            }
            // Kept even when the read failed, so other highlights at this place do not ask again.
            // An empty card has no sections, and check() then gives no start.
            cards.insert(place, card);
        }
        checks << check(h, cards.value(place), &script);
    }
    // The lambda takes a copy of the checks, as the loop below still reads them while the store's
    // thread may be at work.
    m_access.post([checks, version](StudyStore &store) { store.recordChecks(checks, version); });
    for (const StudyStore::HighlightCheck &c : std::as_const(checks))
        for (Entry &e : m_entries)
            if (e.id->load() == c.id) {
                // Entries are matched by file id because the list may have changed during the
                // waits; one removed meanwhile matches nothing. A quote that is gone keeps its old
                // start.
                e.highlight.quoteGone = !c.start;
                if (c.start)
                    e.highlight.start = *c.start;
            }
    emit stateChanged();
}

HighlightShelf::Entry HighlightShelf::entryOf(int key, std::shared_ptr<std::atomic<qint64>> id,
                                              const Highlight &highlight)
{
    // The kept colour and note begin equal to the shown ones: a stored row holds them already, and
    // a new one will once its own write succeeds.
    return {key, std::move(id), highlight, highlight.colour, highlight.note};
}

// The pointer leads into m_entries and holds only until the list changes, so it must not be
// carried across a co_await; look the key up again instead.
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
        // Only the first verse is compared: a highlight of 2:5–7 is in the range 2:4–6 but not in
        // 2:6–8.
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
    // A colour outside the range is moved to the nearest end, so -1 becomes 0, rather than
    // refused.
    highlight.colour = std::clamp(highlight.colour, 0, Highlight::kColours - 1);
    highlight.note.truncate(kMaxNoteLength);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    highlight.createdAt = now;
    highlight.updatedAt = now;
    highlight.id = 0;
    // The entry and the write share one id. The write fills it in on the store's thread, and the
    // entry sees it without being looked up.
    const Entry made = entryOf(m_nextKey++, std::make_shared<std::atomic<qint64>>(0), highlight);
    m_entries.append(made);
    // The entry is in the list before its write starts, so a failure can take it out by key. The
    // write starts before the signal, so a change made in answer to the signal is asked for after
    // it.
    fireAndForget(keep(made.key, highlight, made.id), QStringLiteral("Keeping a highlight"));
    emit stateChanged();
    return made.key;
}

QCoro::Task<bool> HighlightShelf::tryWrite(std::function<void(StudyStore &)> write, const char *what)
{
    // The error is caught on the store's thread and the waiting coroutine sees only false. The
    // lambda may run after this function has returned, so `what` must outlive the call; the
    // callers pass literals.
    return m_access.run<bool>([write = std::move(write), what](StudyStore &store) {
        try {
            write(store);
            return true;
        } catch (const std::exception &e) {
            qCWarning(lcStudy, "%s not written: %s", what, e.what());
            return false;
        }
    });
}

QCoro::Task<> HighlightShelf::keep(int key, Highlight highlight, std::shared_ptr<std::atomic<qint64>> id)
{
    const HolderGuard guard = this->guard();
    // The id is stored only after addHighlight() returns, so it stays 0 when that throws.
    QCoro::Task<bool> write = tryWrite(
        [highlight = std::move(highlight), id](StudyStore &store) { id->store(store.addHighlight(highlight)); },
        "highlight");
    const bool written = co_await std::move(write);
    if (!guard || written)
        co_return;
    // Nothing is shown as highlighted that the file does not hold.
    m_entries.removeIf([key](const Entry &e) { return e.key == key; });
    emit stateChanged();
    tellNotKept(m_container);
}

bool HighlightShelf::change(int key, int colour, QString note)
{
    Entry *e = entry(key);
    if (!e)
        return false;
    colour = std::clamp(colour, 0, Highlight::kColours - 1);
    note.truncate(kMaxNoteLength);
    // Nothing new means no write, no signal and no new update time, yet it counts as success.
    if (e->highlight.colour == colour && e->highlight.note == note)
        return true;
    e->highlight.colour = colour;
    e->highlight.note = note;
    e->highlight.updatedAt = QDateTime::currentDateTimeUtc();
    fireAndForget(keepChange(key, e->id, colour, note), QStringLiteral("Keeping a highlight's change"));
    emit stateChanged();
    return true;
}

QCoro::Task<> HighlightShelf::keepChange(int key, std::shared_ptr<std::atomic<qint64>> id, int colour, QString note)
{
    const HolderGuard guard = this->guard();
    // The id is read when the write runs, not when it is asked for: for a highlight just added it
    // may still be 0 now.
    QCoro::Task<bool> write = tryWrite(
        [id, colour, note](StudyStore &store) { store.updateHighlight(id->load(), colour, note); }, "highlight change");
    const bool written = co_await std::move(write);
    if (!guard)
        co_return;
    // Looked up only after the wait; null when the highlight was removed in the meantime.
    Entry *e = entry(key);
    if (written) {
        if (e) {
            e->keptColour = colour;
            e->keptNote = note;
        }
        co_return;
    }
    // Shown as the file holds it, unless a later change is on its way (its own write decides).
    if (e && e->highlight.colour == colour && e->highlight.note == note) {
        // Say the file holds colour 1, and 2 then 3 are chosen. If writing 2 fails, 3 stays shown;
        // if 3 fails as well, it goes back to 1. Had 2 been written, the kept colour would be 2
        // and a failed 3 would go back to that.
        e->highlight.colour = e->keptColour;
        e->highlight.note = e->keptNote;
        emit stateChanged();
    }
    tellChangeNotKept(m_container);
}

bool HighlightShelf::remove(int key)
{
    const auto at = std::find_if(m_entries.cbegin(), m_entries.cend(), [key](const Entry &x) { return x.key == key; });
    if (at == m_entries.cend())
        return false;
    // Worked out before takeAt(), which makes the iterator invalid.
    const qsizetype index = at - m_entries.cbegin();
    Entry removed = m_entries.takeAt(index);
    // The coroutine owns the entry from here on, so a refused removal can bring it back with the
    // same key and id.
    fireAndForget(keepRemoval(std::move(removed), index), QStringLiteral("Removing a highlight"));
    emit stateChanged();
    return true;
}

QCoro::Task<> HighlightShelf::keepRemoval(Entry removed, qsizetype at)
{
    const HolderGuard guard = this->guard();
    QCoro::Task<bool> write =
        tryWrite([id = removed.id](StudyStore &store) { store.removeHighlight(id->load()); }, "highlight removal");
    const bool written = co_await std::move(write);
    if (!guard || written)
        co_return;
    // Still in the file: shown again where it was, as the file holds it.
    removed.highlight.colour = removed.keptColour;
    removed.highlight.note = removed.keptNote;
    // The list may have become shorter during the wait: an entry from index 4 goes to the end of a
    // list of 2, as inserting past the end is not allowed.
    m_entries.insert(std::min(at, m_entries.size()), removed);
    emit stateChanged();
    tellRemovalNotKept(m_container);
}

void HighlightShelf::flush() { m_access.drain(); }

void HighlightShelf::reveal(qint64 storedId)
{
    m_reveal = storedId;
    // Raised before the signal, because cards compare it in their update(): one made at serial 3
    // sees 4 and leaves this reveal alone. Asking for the same highlight again counts as a new
    // one.
    ++m_revealSerial;
    emit stateChanged();
}

int HighlightShelf::revealKey() const
{
    // Entries not yet written have id 0 and would match a reveal of 0, so that is ruled out first.
    if (m_reveal <= 0)
        return 0;
    for (const Entry &e : m_entries)
        if (e.id->load() == m_reveal)
            return e.key;
    // Also the answer while load() is still reading; its stateChanged makes the cards ask again.
    return 0;
}

// The serial stays as it is and no signal goes out: cards that ask later get key 0, and the one
// that called clears its own block.
void HighlightShelf::revealed() { m_reveal = 0; }

} // namespace mirvale
