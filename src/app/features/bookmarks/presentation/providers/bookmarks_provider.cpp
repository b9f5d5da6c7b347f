#include "features/bookmarks/presentation/providers/bookmarks_provider.h"

#include "core/container/container.h"
#include "core/container/qml_singleton.h"
#include "core/container/fire_and_forget.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "features/enterpretations/domain/repositories/chapter_repository.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/presentation/components/drawer/drawer_tables.h"
#include "features/enterpretations/presentation/components/reading/reading_actions.h"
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
    ReadingActions::pushNamed(container, QStringLiteral("/range"), rangeId);
}

void openChapter(Container &container, qint64 chapterNumber)
{
    ReadingActions::pushNamedAndRemoveAll(container, QStringLiteral("/chapter"), chapterNumber);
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
{
    // The list shows its subjects and names in the reader's script.
    connect(&m_container.read(scriptProvider), &ScriptNotifier::stateChanged, this, &BookmarkShelf::stateChanged);
    reload();
}

QString BookmarkShelf::t(const char *key) const
{
    return m_container.read(localizationProvider).translate(QString::fromLatin1(key));
}

void BookmarkShelf::toast(const QString &text) { m_container.read(contextServiceProvider).showToast(text); }

void BookmarkShelf::reload()
{
    BookmarkStore &store = m_container.read(bookmarkStoreProvider);
    try {
        m_bookmarks = store.all();
    } catch (const std::exception &e) {
        qWarning("bookmarks not read: %s", e.what());
        m_bookmarks.clear();
    }
    // The file kept aside is said once, with where it went.
    if (const std::optional<QString> aside = store.takeSetAside())
        toast(t(kSetAsideKey).arg(QDir::toNativeSeparators(*aside)));
    emit stateChanged();
}

QString BookmarkShelf::titleOf(const Bookmark &bookmark)
{
    QString name;
    try {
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
    return std::any_of(m_bookmarks.cbegin(), m_bookmarks.cend(),
                       [&](const Bookmark &b) { return b.isIn(chapter, from, to); });
}

bool BookmarkShelf::toggle(const QVariantMap &range)
{
    const Bookmark place{range.value(QStringLiteral("chapterNumber")).toLongLong(),
                         range.value(QStringLiteral("fromVerseNumber")).toLongLong(),
                         range.value(QStringLiteral("toVerseNumber")).toLongLong(),
                         range
                             .value(range.contains(QStringLiteral("storedSubject")) ? QStringLiteral("storedSubject")
                                                                                    : QStringLiteral("subject"))
                             .toString(),
                         QDateTime::currentDateTimeUtc()};
    if (place.chapterNumber <= 0 || place.fromVerse <= 0 || place.toVerse < place.fromVerse)
        return false;
    bool bookmarked = holds(place.chapterNumber, place.fromVerse, place.toVerse);
    try {
        bookmarked = m_container.read(bookmarkStoreProvider).toggle(place);
    } catch (const std::exception &e) {
        qWarning("bookmark not changed: %s", e.what());
        toast(t("Bookmark_failed"));
        return bookmarked;
    }
    reload();
    toast(t(bookmarked ? kAddedKey : kRemovedKey));
    return bookmarked;
}

void BookmarkShelf::remove(int chapterNumber, int fromVerse)
{
    try {
        m_container.read(bookmarkStoreProvider).removeIn(chapterNumber, fromVerse, fromVerse);
    } catch (const std::exception &e) {
        qWarning("bookmark not removed: %s", e.what());
        toast(t("Bookmark_failed"));
        return;
    }
    reload();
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
    if (!guard)
        co_return;
    try {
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
    try {
        if (path.isEmpty())
            throw std::runtime_error("not a local file: " + file.toString().toStdString());
        m_container.read(bookmarkStoreProvider).exportTo(path);
    } catch (const std::exception &e) {
        qWarning("bookmarks not exported: %s", e.what());
        toast(t("Bookmarks_export_failed"));
        return false;
    }
    toast(t("Bookmarks_exported").arg(m_bookmarks.size()));
    return true;
}

bool BookmarkShelf::importFrom(const QUrl &file)
{
    const QString path = localPath(file);
    int added = 0;
    try {
        if (path.isEmpty())
            throw BookmarkImportError(BookmarkImportError::Reason::Unreadable, QStringLiteral("not a local file"));
        added = m_container.read(bookmarkStoreProvider).importFrom(path);
    } catch (const BookmarkImportError &e) {
        qWarning("bookmarks not imported: %s", e.what());
        switch (e.reason()) {
        case BookmarkImportError::Reason::Unreadable: toast(t("Bookmarks_import_unreadable")); break;
        case BookmarkImportError::Reason::NotBookmarks: toast(t("Bookmarks_import_invalid")); break;
        case BookmarkImportError::Reason::BadEntry: toast(t("Bookmarks_import_bad_entry").arg(e.entry())); break;
        case BookmarkImportError::Reason::TooMany:
            toast(t("Bookmarks_import_too_many").arg(BookmarkStore::kMaxImportEntries));
            break;
        }
        return false;
    } catch (const std::exception &e) {
        qWarning("bookmarks not imported: %s", e.what());
        toast(t("Bookmark_failed"));
        return false;
    }
    reload();
    toast(t("Bookmarks_imported").arg(added));
    return true;
}

BookmarkShelf *BookmarkShelf::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return qmlSingleton(qmlEngine, bookmarkShelfProvider);
}

} // namespace mirvale
