/*
 * Remembers the reading place and offers once, at the start, to go back to it. The constructor
 * decides whether an offer is still possible, then runs prepare(), which looks for the stored
 * place in the content and hands the result to setOffer(). From there dismiss() or resume() ends
 * the offer, and so does a change of the top page. Once m_ended is set it stays set, so a check
 * that finishes late can no longer make an offer. record() writes new places to the store whenever
 * no offer stands.
 */
#include "features/enterpretations/presentation/providers/resume_provider.h"
#include "route_names.h"

#include "core/container/container.h"
#include "core/container/qml_singleton.h"
#include "core/container/fire_and_forget.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"
#include "core/services/storage_service.h"
#include "features/enterpretations/domain/repositories/chapter_repository.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/settings/presentation/providers/script_provider.h"

namespace mirvale {

const Provider<ResumeReading> resumeReadingProvider{"resumeReadingProvider",
                                                    [](Container &c) { return std::make_unique<ResumeReading>(c); }};

namespace {
constexpr qint64 kStartChapter = 1;

QString key(const char *name) { return QString::fromLatin1(name); }
} // namespace

ResumeReading::ResumeReading(Container &container)
    : m_container(container)
{
    // A change of script is passed on as a change of state, so that QML reads the translated
    // text() again.
    connect(&m_container.read(scriptProvider), &ScriptNotifier::stateChanged, this, &ResumeReading::stateChanged);
    NavigationService &navigation = m_container.read(navigationServiceProvider);
    // Only the start page makes the offer; any page the reader goes to afterwards ends it.
    const QStringList pages = navigation.routeNames();
    // A home route id of 0 means that there is no start page to watch, which also turns the
    // handler below into a no-op.
    if (pages.size() == 1 && pages.first() == routes::home)
        m_homeRouteId = navigation.topRouteId();
    else
        m_ended = true;
    connect(&navigation, &NavigationService::contentStackChanged, this, [this] {
        if (m_homeRouteId != 0 && m_container.read(navigationServiceProvider).topRouteId() != m_homeRouteId)
            dismiss();
    });
    // Starting from the stored place keeps record() from writing the same place again.
    m_last = stored();
    if (!m_ended)
        fireAndForget(prepare(), QStringLiteral("Checking the place to continue reading"));
}

// Repairs what it reads: without a valid chapter the whole place is empty, and a bad verse pair is
// dropped while the chapter stays. Chapter 2 with verses 5 to 3 becomes {2, 0, 0}.
ReadingPosition ResumeReading::stored() const
{
    const StorageService &storage = m_container.read(storageServiceProvider);
    ReadingPosition position{storage.readInt(key(kChapterKey)).value_or(0),
                             storage.readInt(key(kFromVerseKey)).value_or(0),
                             storage.readInt(key(kToVerseKey)).value_or(0)};
    if (position.chapterNumber <= 0)
        return {};
    if (position.fromVerse <= 0 || position.toVerse < position.fromVerse)
        position.fromVerse = position.toVerse = 0;
    return position;
}

QString ResumeReading::text() const
{
    if (!m_offered)
        return {};
    const Localization &texts = m_container.read(localizationProvider);
    // Range id 0 marks an offer of the chapter alone, which has no verses to name.
    if (m_rangeId == 0)
        return texts.translate(QStringLiteral("continue_reading_chapter")).arg(m_offer.chapterNumber);
    return texts.translate(QStringLiteral("continue_reading"))
        .arg(m_offer.chapterNumber)
        .arg(m_offer.fromVerse)
        .arg(m_offer.toVerse);
}

void ResumeReading::setOffer(ReadingPosition offer, qint64 rangeId)
{
    // The reader may have left the start page while prepare() was waiting for its reads.
    if (m_ended)
        return;
    m_offer = offer;
    m_rangeId = rangeId;
    m_offered = true;
    emit stateChanged();
}

QCoro::Task<> ResumeReading::prepare()
{
    // Taken before the first wait, so a later record() cannot change the place being checked.
    const ReadingPosition place = stored();
    if (place.chapterNumber <= 0)
        co_return;
    const HolderGuard guard = this->guard();
    Container &container = m_container;
    // The range that now holds the first verse read, even when the ranges were renumbered or
    // regrouped by an update.
    if (place.fromVerse > 0) {
        try {
            const qint64 id =
                co_await container.read(rangeRepositoryProvider).getVerseRangeId(place.chapterNumber, place.fromVerse);
            if (!guard)
                co_return;
            const Range range = co_await container.read(rangeRepositoryProvider).getSingle(id);
            if (!guard)
                co_return;
            // The offer carries the verses of the range as it is now, not the stored ones. If 5 to
            // 7 was stored and verse 5 now lies in a range from 3 to 10, the offer names 3 to 10.
            setOffer({range.chapterNumber(), range.fromVerseNumber(), range.toVerseNumber()}, range.id());
            co_return;
        } catch (const std::exception &) {
            // Gone: the chapter is the next best place.
        }
        // A failed read also ends a wait, so the holder may be gone here as well.
        if (!guard)
            co_return;
    }
    // The start page is chapter 1 itself: an offer to go there would go nowhere.
    if (place.chapterNumber == kStartChapter)
        co_return;
    try {
        // Only whether this read succeeds counts; the offer needs nothing from the chapter itself.
        const Chapter chapter = co_await container.read(chapterRepositoryProvider).getSingle(place.chapterNumber);
        Q_UNUSED(chapter);
        if (!guard)
            co_return;
        setOffer({place.chapterNumber, 0, 0}, 0);
    } catch (const std::exception &) {
        // Nothing left of the place: no offer.
    }
}

void ResumeReading::record(int chapterNumber, int fromVerse, int toVerse)
{
    if (m_offered || chapterNumber <= 0)
        return;
    const ReadingPosition position{chapterNumber, std::max(0, fromVerse), std::max(0, toVerse)};
    // Scrolling within one range reports the same place repeatedly; only a changed one is written.
    // m_last is set before the write ends, so repeats during it are dropped too.
    if (position == m_last)
        return;
    m_last = position;
    fireAndForget(save(position), QStringLiteral("Remembering the reading place"));
}

QCoro::Task<> ResumeReading::save(ReadingPosition position)
{
    StorageService &storage = m_container.read(storageServiceProvider);
    // Each write takes its value at once and the file is written in their order, so nothing waits
    // between them: once the first is on disk the store (and this holder) may already be gone.
    QCoro::Task<> chapter = storage.write(key(kChapterKey), position.chapterNumber);
    QCoro::Task<> fromVerse = storage.write(key(kFromVerseKey), position.fromVerse);
    QCoro::Task<> toVerse = storage.write(key(kToVerseKey), position.toVerse);
    // All three writes have been started by now. From here on only the local tasks are used,
    // neither the store nor a member.
    co_await std::move(chapter);
    co_await std::move(fromVerse);
    co_await std::move(toVerse);
}

void ResumeReading::dismiss()
{
    // Set even when nothing is offered yet, so that a prepare() still running cannot bring up an
    // offer afterwards.
    m_ended = true;
    m_homeRouteId = 0;
    if (!m_offered)
        return;
    m_offered = false;
    emit stateChanged();
}

void ResumeReading::resume()
{
    if (!m_offered)
        return;
    const ReadingPosition offer = m_offer;
    const qint64 rangeId = m_rangeId;
    // Ended before navigating: this clears the home route id, so the page change that follows does
    // not dismiss a second time.
    dismiss();
    // The two branches pass different numbers: a range is opened by its id, a chapter by its
    // chapter number.
    if (rangeId > 0)
        m_container.read(navigationServiceProvider).open(routes::range, rangeId);
    else
        m_container.read(navigationServiceProvider).openAlone(routes::chapter, offer.chapterNumber);
}

ResumeReading *ResumeReading::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return qmlSingleton(qmlEngine, resumeReadingProvider);
}

} // namespace mirvale
