#pragma once

#include "core/container/holder_base.h"
#include "core/container/provider.h"
#include "features/enterpretations/presentation/models/range_card.h"
#include "features/study/data/study_store.h"

#include <QCoro/QCoroTask>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace mirvale {

class Container;
class StudyAccess;

// The reader's bookmarks as the views use them: the card's toggle, the list (newest first), opening
// a bookmark where its verses now are, and export and import. Every change says so with a toast.
// The views are answered from memory at once; the store is read and written on a thread of its own,
// in the order of the changes, and every change asked for is written before the shelf is gone.
class BookmarkShelf : public HolderBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Bookmarks)
    QML_SINGLETON
    // [{chapterNumber, fromVerse, toVerse, subject, title ("chapter name chapter:from–to")}], newest first.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY stateChanged FINAL)
    Q_PROPERTY(int count READ count NOTIFY stateChanged FINAL)
    // Where the file dialogs start: the documents folder, and the export's usual file there.
    Q_PROPERTY(QUrl folder READ folder CONSTANT FINAL)
    Q_PROPERTY(QUrl suggestedFile READ suggestedFile CONSTANT FINAL)
public:
    static constexpr const char *kAddedKey = "Bookmark_added";
    static constexpr const char *kRemovedKey = "Bookmark_removed";
    static constexpr const char *kSetAsideKey = "Bookmarks_set_aside";
    static constexpr const char *kExportName = "mirvale-bookmarks.json";

    explicit BookmarkShelf(Container &container);
    ~BookmarkShelf() override;
    // QML reads the container's one instance: `Bookmarks.…`.
    static BookmarkShelf *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] QVariantList entries() const;
    [[nodiscard]] int count() const { return int(m_bookmarks.size()); }
    [[nodiscard]] static QUrl folder();
    [[nodiscard]] static QUrl suggestedFile();
    [[nodiscard]] const QList<Bookmark> &bookmarks() const { return m_bookmarks; }
    // Whether the range chapter:from–to holds a bookmark.
    [[nodiscard]] bool holds(qint64 chapter, qint64 from, qint64 to) const;
    // "第二章 黄牛章 2:8–20"
    [[nodiscard]] static QString titleOf(const Bookmark &bookmark);

    // The card's range, kept with its subject as stored. Whether the range is bookmarked after.
    Q_INVOKABLE bool toggle(const mirvale::RangeCard &range);
    Q_INVOKABLE void remove(int chapterNumber, int fromVerse);
    // Opens the range that now holds the bookmark's first verse; its chapter when the verse is gone.
    Q_INVOKABLE void open(int chapterNumber, int fromVerse);
    QCoro::Task<> openPlace(qint64 chapterNumber, qint64 fromVerse);
    // File URLs as the file dialog gives them, or plain paths. Whether the file was taken; the toast
    // says how it went once the store is done.
    Q_INVOKABLE bool exportTo(const QUrl &file);
    Q_INVOKABLE bool importFrom(const QUrl &file);

    // Blocks until every change asked for so far is in the store's file.
    void flush();

private:
    // What the store holds after a job, and a file it had to move aside on the way.
    struct Stored
    {
        QList<Bookmark> bookmarks;
        std::optional<QString> setAside;
        int count = 0; // what the job counted: bookmarks exported or added
    };
    using Job = std::function<int(StudyStore &)>;
    // Runs the job on the store's thread after every earlier one, then shows what the store holds
    // unless later changes are still on their way. `done` gets the job's count; a failure is logged
    // and said with `failedText` (empty: the usual text), and the store read again.
    void submit(Job job, std::function<void(int)> done, const QString &failedText = {});
    QCoro::Task<> finish(QCoro::Task<Stored> ran, std::function<void(int)> done, QString failedText);
    void adopt(Stored stored);
    void sayImportFailure(const StudyImportError &error);
    [[nodiscard]] QString importedText(const StudyStore::ImportCounts &counts) const;
    void toast(const QString &text);
    [[nodiscard]] QString t(const char *key) const;

    Container &m_container;
    QList<Bookmark> m_bookmarks;
    int m_inFlight = 0;
    StudyAccess &m_access;
};

extern const Provider<BookmarkShelf> bookmarkShelfProvider;

} // namespace mirvale
