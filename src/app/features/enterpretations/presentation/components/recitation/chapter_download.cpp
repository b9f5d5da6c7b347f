/*
 * Walks a chapter's verses from 1 to the count, waiting for the cache's local copy of one before
 * asking for the next. The run is a coroutine whose counters and flags back the progress
 * properties. cancel() reaches it only through m_cancelled and by aborting the address in
 * m_fetching. One run goes on at a time, working from its own copies of the chapter and the count.
 */
#include "features/enterpretations/presentation/components/recitation/chapter_download.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/recitation_cache.h"
#include "features/enterpretations/domain/repositories/verse_repository.h"

#include <optional>

namespace mirvale {

ChapterDownload::ChapterDownload(QObject *parent)
    : HolderBase(parent)
{
}

void ChapterDownload::setChapterNumber(int chapterNumber)
{
    if (chapterNumber == m_chapterNumber)
        return;
    m_chapterNumber = chapterNumber;
    emit chapterNumberChanged();
}

void ChapterDownload::setVersesCount(int count)
{
    if (count == m_versesCount)
        return;
    m_versesCount = count;
    emit versesCountChanged();
    // progress and finished are worked out from the count too, so their bindings must be told.
    emit progressChanged();
}

void ChapterDownload::start()
{
    QQmlEngine *engine = qmlEngine(this);
    Container *container = engine ? Container::of(engine) : nullptr;
    if (container)
        fireAndForget(run(*container), QStringLiteral("Downloading a chapter's recitation"));
}

void ChapterDownload::cancel()
{
    if (!m_running)
        return;
    // Set before the abort, so that run(), however the fetch then ends, finds the cancel first and
    // neither sets m_failed nor shows a toast.
    m_cancelled = true;
    // The verse on its way is not waited for.
    if (m_container && m_fetching.isValid())
        m_container->read(recitationCacheProvider).abort(m_fetching);
}

QString ChapterDownload::labelKey() const
{
    if (!finished())
        return QStringLiteral("Download_chapter_recitation");
    return m_missing > 0 ? QStringLiteral("Chapter_recitation_partly_downloaded")
                         : QStringLiteral("Chapter_recitation_downloaded");
}

QCoro::Task<> ChapterDownload::run(Container &container)
{
    if (m_running || m_chapterNumber <= 0 || m_versesCount <= 0)
        co_return;
    auto self = guard();
    m_running = true;
    m_cancelled = false;
    m_failed = false;
    m_done = 0;
    m_missing = 0;
    m_container = &container;
    emit progressChanged();
    const qint64 chapter = m_chapterNumber;
    const int count = m_versesCount;
    for (int verse = 1; verse <= count; ++verse) {
        const QUrl remote(container.read(verseRepositoryProvider).getPlaybackUrl(chapter, verse));
        std::optional<RecitationFetchError::Kind> failure;
        m_fetching = remote;
        try {
            co_await container.read(recitationCacheProvider).localCopy(remote);
        } catch (const RecitationFetchError &error) {
            qCWarning(lcRecitation).noquote() << "Chapter download:" << error.what();
            failure = error.kind();
        }
        // The object may have been destroyed during the wait, so no member is touched before this
        // check; the handler above writes only to a local.
        if (!self)
            co_return;
        m_fetching.clear();
        if (m_cancelled)
            break;
        // A verse the server lacks is passed over and counted; the network or the disk failing ends
        // the download.
        if (failure == RecitationFetchError::Kind::Network || failure == RecitationFetchError::Kind::DiskFull) {
            m_failed = true;
            container.read(contextServiceProvider)
                .showToast(container.read(localizationProvider).translate(RecitationFetchError::messageKey(*failure)));
            break;
        }
        if (failure)
            ++m_missing;
        // Counts verses dealt with, missing ones included: with 7 verses and verse 3 missing, done
        // still reaches 7 and missing is 1, while a network failure at verse 4 leaves done at 3.
        m_done = verse;
        emit progressChanged();
        // A slot on progressChanged may have called cancel(); m_fetching is empty by then, so the
        // flag alone has to stop the next fetch.
        if (m_cancelled)
            break;
    }
    m_running = false;
    m_container = nullptr;
    emit progressChanged();
}

} // namespace mirvale
