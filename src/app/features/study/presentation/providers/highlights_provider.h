#pragma once

#include "core/container/holder_base.h"
#include "core/container/provider.h"
#include "features/enterpretations/presentation/models/range_card.h"
#include "features/study/data/highlight.h"
#include "features/study/data/study_store.h"

#include <QStringList>

#include <QCoro/QCoroTask>
#include <QList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace mirvale {

class Container;
class ScriptNotifier;
class StudyAccess;

// The reader's highlights as the cards use them: read once, answered from memory, each change kept
// in memory at once and written to the study file on its thread. A highlight is known here by a key
// of its own, as the file gives its id only once it is written.
class HighlightShelf : public HolderBase
{
    Q_OBJECT
public:
    static constexpr int kMaxNoteLength = 2000;

    explicit HighlightShelf(Container &container);

    // Those of the range chapter:from–to in one section, with the key as `id`.
    [[nodiscard]] QList<Highlight> in(qint64 chapter, qint64 from, qint64 to, Highlight::Section section) const;
    [[nodiscard]] std::optional<Highlight> find(int key) const;
    // Its key; 0 for a highlight that names no place or passage.
    int add(Highlight highlight);
    bool change(int key, int colour, QString note);
    bool remove(int key);
    // Blocks until every change so far is in the file.
    void flush();

    // The highlight a study list row opened (by its id in the file), for the card made to show it to
    // bring into view; asked once: that card calls revealed().
    void reveal(qint64 storedId);
    // Its key, 0 while none is asked or it is not known here.
    [[nodiscard]] int revealKey() const;
    // Counts the reveal() calls: a card made before the last one (one on a page beneath) leaves it.
    [[nodiscard]] int revealSerial() const { return m_revealSerial; }
    void revealed();

    // Where the highlight's quote stands now in its section of the card (RangeCard::of's card),
    // or that it is gone: the card no longer has the section, or the section the quote.
    [[nodiscard]] static StudyStore::HighlightCheck check(const Highlight &highlight, const RangeCard &card,
                                                          ScriptNotifier *script = nullptr);
    // Where the quote starts in the section's plain text as shown: as it was made, or, when shown in
    // traditional characters, as the script shows it.
    [[nodiscard]] static std::optional<qsizetype> locate(const Highlight &highlight, const QString &plain,
                                                         ScriptNotifier *script);

private:
    struct Entry
    {
        int key = 0;
        // Written by the store's thread when the row is made; the changes after it run there later.
        std::shared_ptr<std::atomic<qint64>> id;
        Highlight highlight;
        // The colour and note the file holds, shown again when a change is refused.
        int keptColour = 0;
        QString keptNote;
    };
    QCoro::Task<> load();
    // Runs a write on the store's thread: whether the file took it (a refusal is logged as `what`).
    QCoro::Task<bool> tryWrite(std::function<void(StudyStore &)> write, const char *what);
    // Writes a new highlight; one the file refuses is taken back and the reader told.
    QCoro::Task<> keep(int key, Highlight highlight, std::shared_ptr<std::atomic<qint64>> id);
    // Writes a change or a removal; one the file refuses is taken back and the reader told.
    QCoro::Task<> keepChange(int key, std::shared_ptr<std::atomic<qint64>> id, int colour, QString note);
    QCoro::Task<> keepRemoval(Entry removed, qsizetype at);
    [[nodiscard]] static Entry entryOf(int key, std::shared_ptr<std::atomic<qint64>> id, const Highlight &highlight);
    // Looks for every highlight not yet looked for in the content of `version` (after an update).
    QCoro::Task<> recheck(qint64 version);
    Entry *entry(int key);

    Container &m_container;
    StudyAccess &m_access;
    QList<Entry> m_entries;
    int m_nextKey = 1;
    qint64 m_reveal = 0;
    int m_revealSerial = 0;
};

extern const Provider<HighlightShelf> highlightShelfProvider;

} // namespace mirvale
