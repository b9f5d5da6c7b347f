/*
 * Keeps the reader's bookmarks as a list in memory that answers the views at once, while the
 * matching jobs run against the study store on another thread. toggle() and remove() change the
 * list first and then submit() a job; finish() waits for the store's answer, and adopt() takes it
 * over only when no other job is pending. Export and import go through the same submit(), so they
 * work on what earlier changes left in the store. After a failed job the store is read again,
 * which brings the list back to what it really holds.
 */
#include "features/bookmarks/presentation/providers/bookmarks_provider.h"
#include "route_names.h"
#include "core/services/navigation_service.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/qml_singleton.h"
#include "core/container/fire_and_forget.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "features/study/data/study_access.h"
#include "features/enterpretations/domain/repositories/chapter_repository.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/data/drawer_tables.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <QDebug>
#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace mirvale {

const Provider<BookmarkShelf> bookmarkShelfProvider{"bookmarkShelfProvider",
                                                    [](Container &c) { return std::make_shared<BookmarkShelf>(c); }};

namespace {

// Kept out of the coroutine bodies (g++ 12 mishandles literals inside them).
void openRange(Container &container, qint64 rangeId)
{
    container.read(navigationServiceProvider).open(routes::range, rangeId);
}

void openChapter(Container &container, qint64 chapterNumber)
{
    container.read(navigationServiceProvider).openAlone(routes::chapter, chapterNumber);
}

void tellGone(Container &container)
{
    container.read(contextServiceProvider)
        .showToast(container.read(localizationProvider).translate(QStringLiteral("Bookmark_gone")));
}

// A file dialog's URL or a plain path; anything else is no file.
QString localPath(const QUrl &file)
{
    if (file.isLocalFile())
        return file.toLocalFile();
    return file.scheme().isEmpty() ? file.path() : QString();
}

} // namespace

BookmarkShelf::BookmarkShelf(Container &container)
    : m_container(container)
    , m_access(container.read(studyAccessProvider))
{
    // A job that changes nothing, sent for its answer: the store's list comes back with it. Until
    // then the list is empty and holds() says false.
    submit([](StudyStore &) { return 0; }, {});
    // The list shows its subjects and names in the reader's script.
    connect(&m_container.read(scriptProvider), &ScriptNotifier::stateChanged, this, &BookmarkShelf::stateChanged);
}

// The study's thread, made before the shelf, outlives it and writes every change given first.
BookmarkShelf::~BookmarkShelf() = default;

void BookmarkShelf::flush() { m_access.drain(); }

QString BookmarkShelf::t(const char *key) const
{
    return m_container.read(localizationProvider).translate(QString::fromLatin1(key));
}

void BookmarkShelf::toast(const QString &text) { m_container.read(contextServiceProvider).showToast(text); }

void BookmarkShelf::submit(Job job, std::function<void(int)> done, const QString &failedText)
{
    // Counts the jobs whose answer has not come back yet; adopt() relies on it to tell an outdated
    // answer from the latest one.
    ++m_inFlight;
    // A failed job leaves a file it set aside to the reading that follows it.
    QCoro::Task<Stored> ran = m_access.run<Stored>([job = std::move(job)](StudyStore &store) {
        Stored after;
        // The list is read after the job has run, so the answer already contains the job's own
        // change.
        after.count = job(store);
        after.bookmarks = store.all();
        after.setAside = store.takeSetAside();
        return after;
    });
    fireAndForget(finish(std::move(ran), std::move(done), failedText.isEmpty() ? t("Bookmark_failed") : failedText),
                  QStringLiteral("Writing bookmarks"));
}

QCoro::Task<> BookmarkShelf::finish(QCoro::Task<Stored> ran, std::function<void(int)> done, QString failedText)
{
    // Taken before the first suspension, because the shelf may be destroyed while the job runs. No
    // member may be touched after the co_await until the guard has been checked.
    const HolderGuard guard = this->guard();
    std::optional<Stored> stored;
    std::exception_ptr failure;
    try {
        stored = co_await std::move(ran);
    } catch (...) {
        // Kept for later instead of handled here, so that the guard check and the countdown below
        // happen for success and failure alike.
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    // Lowered before adopt(), which takes a list only at 0. With two toggles pending, the first
    // answer finds 1 and is passed over, and the second finds 0 and is compared with the list
    // shown.
    --m_inFlight;
    if (!failure) {
        const int count = stored->count;
        adopt(std::move(*stored));
        if (done)
            done(count);
        co_return;
    }
    // Thrown again to sort it by type: an import's own error is worded by its reason, any other
    // standard exception by the text given to submit().
    try {
        std::rethrow_exception(failure);
    } catch (const StudyImportError &e) {
        qCWarning(lcBookmarks, "bookmarks not imported: %s", e.what());
        sayImportFailure(e);
    } catch (const std::exception &e) {
        qCWarning(lcBookmarks, "bookmarks not written: %s", e.what());
        toast(failedText);
    }
    // What the views show may be ahead of the store: read it again.
    submit([](StudyStore &) { return 0; }, {});
}

void BookmarkShelf::adopt(Stored stored)
{
    // The file kept aside is said once, with where it went.
    if (stored.setAside)
        toast(t(kSetAsideKey).arg(QDir::toNativeSeparators(*stored.setAside)));
    // Later changes are shown already and would be undone by this older answer.
    if (m_inFlight > 0 || stored.bookmarks == m_bookmarks)
        return;
    // Reached only when the lists differ, so an answer that repeats what is already shown emits
    // nothing.
    m_bookmarks = std::move(stored.bookmarks);
    emit stateChanged();
}

QString BookmarkShelf::titleOf(const Bookmark &bookmark)
{
    QString name;
    try {
        // simplified() trims the name and collapses inner whitespace, so exactly one space stands
        // before the numbers.
        name = DrawerTables::chapterName(int(bookmark.chapterNumber)).chinese.simplified() + QLatin1Char(' ');
    } catch (const std::out_of_range &) {
        // A chapter the table lacks is named by its number alone.
    }
    return name + QStringLiteral("%1:%2–%3").arg(bookmark.chapterNumber).arg(bookmark.fromVerse).arg(bookmark.toVerse);
}

QUrl BookmarkShelf::folder()
{
    return QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QUrl BookmarkShelf::suggestedFile()
{
    return QUrl::fromLocalFile(QDir(folder().toLocalFile()).filePath(QString::fromLatin1(kExportName)));
}

// Built afresh on each read. The list keeps subjects as stored and only this copy is converted, so
// a change of script needs no more than another read.
QVariantList BookmarkShelf::entries() const
{
    QVariantList list;
    ScriptNotifier &script = m_container.read(scriptProvider);
    for (const Bookmark &b : m_bookmarks)
        list << QVariantMap{{QStringLiteral("chapterNumber"), b.chapterNumber},
                            {QStringLiteral("fromVerse"), b.fromVerse},
                            {QStringLiteral("toVerse"), b.toVerse},
                            {QStringLiteral("subject"), script.text(b.subject)},
                            {QStringLiteral("title"), script.text(titleOf(b))}};
    return list;
}

bool BookmarkShelf::holds(qint64 chapter, qint64 from, qint64 to) const
{
    // Only the first verse decides: for 2:8–20, bookmarks at 2:8 and 2:15 count, while 2:5–10 does
    // not, although it overlaps.
    return std::any_of(m_bookmarks.cbegin(), m_bookmarks.cend(),
                       [&](const Bookmark &b) { return b.isIn(chapter, from, to); });
}

bool BookmarkShelf::toggle(const RangeCard &range)
{
    const Bookmark place{range.chapterNumber, range.fromVerseNumber, range.toVerseNumber, range.storedSubject,
                         QDateTime::currentDateTimeUtc()};
    // Numbers start at 1, and a range of one verse has toVerse equal to fromVerse. Anything else
    // is turned away before the list, the store or a toast is involved.
    if (place.chapterNumber <= 0 || place.fromVerse <= 0 || place.toVerse < place.fromVerse)
        return false;
    // Asked once, before the list changes: the answer picks the list's change, the job, the toast
    // and the result, so these cannot disagree.
    const bool wasHeld = holds(place.chapterNumber, place.fromVerse, place.toVerse);
    if (wasHeld) {
        // One press may take several: with 2:8 and 2:15 held, toggling 2:8–20 drops both, and the
        // job gives the store the same bounds.
        m_bookmarks.removeIf(
            [&](const Bookmark &b) { return b.isIn(place.chapterNumber, place.fromVerse, place.toVerse); });
        submit(
            [place](StudyStore &store) { return store.removeIn(place.chapterNumber, place.fromVerse, place.toVerse); },
            {});
    } else {
        // Goes to the front because the list is newest first and this one was stamped just now.
        m_bookmarks.prepend(place);
        submit([place](StudyStore &store) { return int(store.add(place)); }, {});
    }
    // The views hear of the change here, without waiting for the store.
    emit stateChanged();
    toast(t(wasHeld ? kRemovedKey : kAddedKey));
    return !wasHeld;
}

void BookmarkShelf::remove(int chapterNumber, int fromVerse)
{
    // A range of a single verse matches only a bookmark that starts exactly there: removing (2, 8)
    // leaves one at 2:9 alone.
    m_bookmarks.removeIf([&](const Bookmark &b) { return b.isIn(chapterNumber, fromVerse, fromVerse); });
    submit(
        [chapterNumber, fromVerse](StudyStore &store) { return store.removeIn(chapterNumber, fromVerse, fromVerse); },
        {});
    emit stateChanged();
    toast(t(kRemovedKey));
}

void BookmarkShelf::open(int chapterNumber, int fromVerse)
{
    fireAndForget(openPlace(chapterNumber, fromVerse), QStringLiteral("Opening a bookmark"));
}

QCoro::Task<> BookmarkShelf::openPlace(qint64 chapterNumber, qint64 fromVerse)
{
    const HolderGuard guard = this->guard();
    Container &container = m_container;
    // Whatever range holds the verse now: ids change when an update renumbers the ranges.
    try {
        const qint64 id = co_await container.read(rangeRepositoryProvider).getVerseRangeId(chapterNumber, fromVerse);
        if (!guard)
            co_return;
        openRange(container, id);
        co_return;
    } catch (const std::exception &) {
        // The verse is gone: its chapter is the next best place.
    }
    // Checked again, since the shelf may have gone while the failed lookup was waiting.
    if (!guard)
        co_return;
    try {
        // Read only to learn whether the chapter can be had; its content is not used. An exception
        // here leads to the toast instead of a page for a missing chapter.
        const Chapter chapter = co_await container.read(chapterRepositoryProvider).getSingle(chapterNumber);
        Q_UNUSED(chapter);
        if (!guard)
            co_return;
        openChapter(container, chapterNumber);
    } catch (const std::exception &) {
        if (guard)
            tellGone(container);
    }
}

bool BookmarkShelf::exportTo(const QUrl &file)
{
    const QString path = localPath(file);
    if (path.isEmpty()) {
        qCWarning(lcBookmarks, "bookmarks not exported: not a local file: %s", qPrintable(file.toString()));
        toast(t("Bookmarks_export_failed"));
        return false;
    }
    // The job runs on the store's thread and so captures just the path. The second function may
    // use the shelf, because finish() calls it only after its guard check.
    submit([path](StudyStore &store) { return store.exportTo(path); },
           [this](int exported) { toast(t("Bookmarks_exported").arg(exported)); }, t("Bookmarks_export_failed"));
    return true;
}

bool BookmarkShelf::importFrom(const QUrl &file)
{
    const QString path = localPath(file);
    if (path.isEmpty()) {
        // Built but not thrown, so that an unusable URL is reported in the same words as an
        // unreadable file.
        sayImportFailure(StudyImportError(StudyImportError::Reason::Unreadable, QStringLiteral("not a local file")));
        return false;
    }
    // A large file is read, checked and added on the store's thread: the window goes on meanwhile.
    // Written on the store's thread, read here once the job is done.
    const auto counts = std::make_shared<StudyStore::ImportCounts>();
    // Both functions share ownership of the counts, which therefore last until the toast. The
    // job's single number is ignored because the text needs one for each kind.
    submit([path, counts](StudyStore &store) { return store.importFrom(path, counts.get()); },
           [this, counts](int) { toast(importedText(*counts)); });
    return true;
}

QString BookmarkShelf::importedText(const StudyStore::ImportCounts &counts) const
{
    // Each kind the import added, with its own word; an import that added nothing says so of bookmarks.
    QStringList parts;
    // Keeps the list of parts from being empty: three notes alone give just the notes part, while
    // an import that added nothing gives the bookmarks part with 0.
    if (counts.bookmarks > 0 || (counts.notes == 0 && counts.highlights == 0))
        parts << t("Bookmarks_imported_bookmarks").arg(counts.bookmarks);
    if (counts.notes > 0)
        parts << t("Bookmarks_imported_notes").arg(counts.notes);
    if (counts.highlights > 0)
        parts << t("Bookmarks_imported_highlights").arg(counts.highlights);
    return t("Bookmarks_imported").arg(parts.join(t("List_separator")));
}

void BookmarkShelf::sayImportFailure(const StudyImportError &error)
{
    switch (error.reason()) {
    case StudyImportError::Reason::Unreadable: toast(t("Bookmarks_import_unreadable")); break;
    case StudyImportError::Reason::NotBookmarks: toast(t("Bookmarks_import_invalid")); break;
    case StudyImportError::Reason::BadEntry: toast(t("Bookmarks_import_bad_entry").arg(error.entry())); break;
    case StudyImportError::Reason::TooMany:
        toast(t("Bookmarks_import_too_many").arg(StudyStore::kMaxImportEntries));
        break;
    }
}

BookmarkShelf *BookmarkShelf::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return qmlSingleton(qmlEngine, bookmarkShelfProvider);
}

} // namespace mirvale
