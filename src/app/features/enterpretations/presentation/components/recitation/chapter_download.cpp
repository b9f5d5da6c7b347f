/*
 * Downloads a chapter's verses in order by asking the recitation cache for a local copy of each.
 * run() is the single loop behind it: start() launches it without waiting, cancel() only leaves a
 * flag for it, and progressChanged tells QML to read the counters and flags again.
 */
#include "features/enterpretations/presentation/components/recitation/chapter_download.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/recitation_cache.h"
#include "features/enterpretations/domain/repositories/verse_repository.h"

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
    // progress and finished are both computed from the count, so they change with it.
    emit progressChanged();
}

void ChapterDownload::start()
{
    QQmlEngine *engine = qmlEngine(this);
    Container *container = engine ? Container::of(engine) : nullptr;
    if (container)
        fireAndForget(run(*container), QStringLiteral("Downloading a chapter's recitation"));
}

// Takes effect after the verse being fetched, which still counts as done. When idle the flag stays
// untouched.
void ChapterDownload::cancel()
{
    if (m_running)
        m_cancelled = true;
}

QCoro::Task<> ChapterDownload::run(Container &container)
{
    if (m_running || m_chapterNumber <= 0 || m_versesCount <= 0)
        co_return;
    // The object can be destroyed during the await below, so the guard is checked before any
    // member is touched again.
    auto self = guard();
    m_running = true;
    m_cancelled = false;
    m_failed = false;
    m_done = 0;
    emit progressChanged();
    // Copied so that new property values set during the download do not mix two chapters.
    const qint64 chapter = m_chapterNumber;
    const int count = m_versesCount;
    for (int verse = 1; verse <= count; ++verse) {
        const QUrl remote(container.read(verseRepositoryProvider).getPlaybackUrl(chapter, verse));
        bool networkFailed = false;
        try {
            co_await container.read(recitationCacheProvider).localCopy(remote);
        } catch (const RecitationFetchError &error) {
            qWarning().noquote() << "Chapter download:" << error.what();
            // A verse the server lacks is passed over; the network failing ends the download.
            networkFailed = error.kind() == RecitationFetchError::Kind::Network;
        }
        if (!self)
            co_return;
        if (networkFailed) {
            m_failed = true;
            container.read(contextServiceProvider)
                .showToast(container.read(localizationProvider).translate(QStringLiteral("Server_conn_failed")));
            break;
        }
        // A verse passed over counts too, so a gap on the server does not keep the chapter from
        // finishing. If the network fails at verse 5 of 7, this stays at 4.
        m_done = verse;
        emit progressChanged();
        if (m_cancelled)
            break;
    }
    m_running = false;
    emit progressChanged();
}

} // namespace mirvale
