#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "route_names.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"
#include "core/services/recitation_cache.h"
#include "features/enterpretations/domain/repositories/range_repository.h"
#include "features/enterpretations/domain/repositories/verse_repository.h"
#include "features/enterpretations/presentation/providers/recitation_options_provider.h"

namespace mirvale {

const Provider<AudioPlayerProvider> audioPlayerProvider{
    "audioPlayerProvider", [](Container &c) { return std::make_unique<AudioPlayerProvider>(c); }};

namespace {
constexpr qint64 kLastChapter = 114;
} // namespace

AudioPlayerProvider::AudioPlayerProvider(Container &container)
    : m_container(container)
    , m_player(container.read(audioPlayerServiceProvider))
{
    m_pauseTimer.setSingleShot(true);
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] {
        if (auto step = std::exchange(m_afterPause, nullptr))
            step();
    });
    registerPlayerEvents();
}

void AudioPlayerProvider::registerPlayerEvents()
{
    RecitationOptions &options = m_container.read(recitationOptionsProvider);
    m_player.setPlaybackRate(options.speed());
    connect(&options, &RecitationOptions::changed, this,
            [this, &options] { m_player.setPlaybackRate(options.speed()); });

    connect(&m_player, &AudioPlayer::completed, this, &AudioPlayerProvider::advance);
    connect(&m_player, &AudioPlayer::stateChanged, this, [this](AudioPlayer::State playerState) {
        // A verse's end is not the recitation's: what comes next (the next verse, once fetched, a
        // repetition, or the end) follows from `completed`, and until then the button stays "stop".
        if (playerState == AudioPlayer::State::Completed)
            return;
        setState(state().copyWith({.isPlaying = playerState == AudioPlayer::State::Playing}));
    });
    connect(&m_player, &AudioPlayer::failed, this, [this](const QString &) {
        RecitationCache &cache = m_container.read(recitationCacheProvider);
        if (m_playing.isValid() && !m_playing.isLocalFile() && cache.contains(m_playing)) {
            // A kept file the player cannot decode is damaged: fetched once more, then skipped.
            cache.forget(m_playing);
            if (!std::exchange(m_retried, true)) {
                fireAndForget(playVerse(state().currentVerseNumber), QStringLiteral("Fetching a verse again"));
                return;
            }
            showFailure(QStringLiteral("Recitation_unplayable"));
            nextVerse();
            return;
        }
        showFailure(QStringLiteral("Recitation_unplayable"));
        // A clean stop: nothing highlighted, and play starts the range again.
        fireAndForget(stop(), QStringLiteral("Stopping the recitation"));
    });
    // Nothing can be heard: said once, and the recitation stops rather than run through the range.
    connect(&m_player, &AudioPlayer::outputFailed, this, [this](const QString &why) {
        qCWarning(lcRecitation).noquote() << why;
        showFailure(QStringLiteral("Recitation_no_output"));
        fireAndForget(stop(), QStringLiteral("Stopping the recitation"));
    });
    // The recitation belongs to the page it was started on: once another page covers or replaces it,
    // no control on screen could stop it.
    NavigationService &navigation = m_container.read(navigationServiceProvider);
    connect(&navigation, &NavigationService::contentStackChanged, this, [this, &navigation] {
        if (m_ownerRoute != 0 && navigation.topRouteId() != m_ownerRoute)
            fireAndForget(stop(), QStringLiteral("Stopping the recitation"));
    });
}

void AudioPlayerProvider::showFailure(const QString &key)
{
    m_container.read(contextServiceProvider).showToast(m_container.read(localizationProvider).translate(key));
}

QUrl AudioPlayerProvider::addressOf(qint64 chapterNumber, qint64 verseNumber) const
{
    return QUrl(m_container.read(verseRepositoryProvider).getPlaybackUrl(chapterNumber, verseNumber));
}

QCoro::Task<> AudioPlayerProvider::play(qint64 rangeId)
{
    auto self = guard();
    if (state().rangeId == rangeId) {
        if (state().verses.isEmpty()) {
            // Still reading this range's verses: the running play starts it. A range that has no
            // verses (or could not be read) is read again below.
            if (state().loading)
                co_return;
        } else {
            m_pauseTimer.stop();
            m_afterPause = nullptr;
            // After a pause the verse goes on from where it stopped, without fetching it again. Paused
            // between repetitions, the rest of the silence and the repetition follow.
            const bool betweenRepetitions = std::exchange(m_pausedBetween, false);
            if (m_player.state() == AudioPlayer::State::Paused)
                co_await m_player.resume();
            if (!self)
                co_return;
            if (betweenRepetitions || m_player.state() != AudioPlayer::State::Playing)
                co_await playVerse(state().currentVerseNumber);
            co_return;
        }
    }

    // A recitation the network cut off goes on from the verse it stopped at.
    const qint64 startVerse = m_resume && m_resume->rangeId == rangeId ? m_resume->verseNumber : 0;
    m_resume.reset();
    co_await stop();
    if (!self)
        co_return;
    m_ownerRoute = m_container.read(navigationServiceProvider).topRouteId();
    co_await startRange(rangeId, startVerse);
}

QCoro::Task<> AudioPlayerProvider::startRange(qint64 rangeId, qint64 startVerse)
{
    auto self = guard();
    const quint64 ticket = ++m_ticket;
    setState(state().copyWith({.loading = true, .rangeId = rangeId}));
    QList<Verse> verses = co_await m_container.read(verseRepositoryProvider).get(rangeId);
    if (!self || ticket != m_ticket)
        co_return;
    setState(state().copyWith({.loading = false, .verses = verses}));
    if (verses.isEmpty())
        co_return; // nothing to recite
    const Verse &first = verses.first();
    const qint64 verse =
        startVerse >= first.order() && startVerse <= verses.last().order() ? startVerse : first.order();
    m_verseRound = 0;
    m_rangeRound = 0;
    m_playedInRound = false;
    setState(state().copyWith({.chapterNumber = first.chapterNumber(), .currentVerseNumber = verse}));
    co_await playVerse(verse);
}

QCoro::Task<> AudioPlayerProvider::playVerse(qint64 verseNumber)
{
    auto self = guard();
    const quint64 ticket = ++m_ticket;
    const qint64 chapter = state().chapterNumber;
    const QUrl remote = addressOf(chapter, verseNumber);
    if (remote != m_playing)
        m_retried = false;
    m_playing = remote;
    QUrl local;
    std::optional<RecitationFetchError::Kind> failure;
    setState(state().copyWith({.fetching = true}));
    try {
        local = co_await m_container.read(recitationCacheProvider).localCopy(remote);
    } catch (const RecitationFetchError &error) {
        qCWarning(lcRecitation).noquote() << error.what();
        failure = error.kind();
    }
    if (!self || ticket != m_ticket)
        co_return; // stopped or replaced meanwhile
    setState(state().copyWith({.fetching = false}));
    if (failure) {
        showFailure(RecitationFetchError::messageKey(*failure));
        if (*failure == RecitationFetchError::Kind::Network || *failure == RecitationFetchError::Kind::DiskFull) {
            // Play goes on from this verse once the network (or the disk) is back.
            const ResumePoint resume{currentRangeId(), verseNumber};
            co_await stop();
            m_resume = resume;
        } else {
            // Missing on the server or no audio at all: reported, not played; the next verse follows.
            nextVerse();
        }
        co_return;
    }
    m_playedInRound = true;
    const RecitationOptions &options = m_container.read(recitationOptionsProvider);
    qCDebug(lcRecitation).noquote() << QStringLiteral("reciting %1:%2 of range %3 at %4x")
                                           .arg(chapter)
                                           .arg(verseNumber)
                                           .arg(currentRangeId())
                                           .arg(options.speed());
    co_await m_player.play(local);
    if (!self || ticket != m_ticket)
        co_return;
    // The verse to come after this one is fetched and readied while this one plays, so that it
    // follows without a gap; a repetition after the pause chosen.
    if (const std::optional<qint64> upcoming = upcomingVerse()) {
        const int silence = *upcoming <= verseNumber ? options.pauseMs() : 0;
        fireAndForget(prepareVerse(chapter, *upcoming, silence), QStringLiteral("Preparing the next verse"));
    }
}

std::optional<qint64> AudioPlayerProvider::upcomingVerse() const
{
    const AudioPlayerState &s = state();
    if (s.verses.isEmpty())
        return std::nullopt;
    const RecitationOptions &options = m_container.read(recitationOptionsProvider);
    if (options.verseRepeats() == 0 || m_verseRound + 1 < options.verseRepeats())
        return s.currentVerseNumber;
    if (s.currentVerseNumber < s.verses.last().order())
        return s.currentVerseNumber + 1;
    if (options.rangeRepeats() == 0 || m_rangeRound + 1 < options.rangeRepeats())
        return s.verses.first().order();
    return std::nullopt; // the range ends, or goes on with a range not read yet
}

QCoro::Task<> AudioPlayerProvider::prepareVerse(qint64 chapterNumber, qint64 verseNumber, int silenceMs)
{
    auto self = guard();
    const quint64 ticket = m_ticket;
    QUrl local;
    try {
        local = co_await m_container.read(recitationCacheProvider).localCopy(addressOf(chapterNumber, verseNumber));
    } catch (const RecitationFetchError &) {
        co_return; // reported when the verse's turn comes
    }
    if (!self || ticket != m_ticket)
        co_return; // the recitation moved on meanwhile
    m_player.prepare(local, silenceMs);
}

void AudioPlayerProvider::afterPause(std::function<void()> step)
{
    const int pause = m_container.read(recitationOptionsProvider).pauseMs();
    if (pause <= 0) {
        step();
        return;
    }
    m_afterPause = std::move(step);
    m_pauseTimer.start(pause);
    // The pause is part of the recitation: the button still offers to pause it.
    setState(state().copyWith({.isPlaying = true}));
}

void AudioPlayerProvider::advance()
{
    if (state().verses.isEmpty())
        return; // reset meanwhile
    const int repeats = m_container.read(recitationOptionsProvider).verseRepeats();
    if (repeats == 0 || ++m_verseRound < repeats) {
        const qint64 verse = state().currentVerseNumber;
        afterPause([this, verse] { fireAndForget(playVerse(verse), QStringLiteral("Repeating a verse")); });
        return;
    }
    nextVerse();
}

void AudioPlayerProvider::nextVerse()
{
    const AudioPlayerState &s = state();
    if (s.verses.isEmpty())
        return;
    m_verseRound = 0;
    const qint64 next = s.currentVerseNumber + 1;
    if (next >= s.verses.first().order() && next <= s.verses.last().order()) {
        setState(s.copyWith({.currentVerseNumber = next}));
        fireAndForget(playVerse(next), QStringLiteral("Playing the next verse"));
        return;
    }
    const RecitationOptions &options = m_container.read(recitationOptionsProvider);
    const int repeats = options.rangeRepeats();
    // A round in which no verse could be played is not repeated: it would only fail again.
    if (m_playedInRound && (repeats == 0 || ++m_rangeRound < repeats)) {
        m_playedInRound = false;
        const qint64 first = s.verses.first().order();
        setState(s.copyWith({.currentVerseNumber = first}));
        afterPause([this, first] { fireAndForget(playVerse(first), QStringLiteral("Repeating the range")); });
        return;
    }
    if (options.continuous()) {
        fireAndForget(continueWithNextRange(), QStringLiteral("Going on with the next range"));
        return;
    }
    // Recited to the end: nothing stays highlighted, and play starts the range again.
    fireAndForget(stop(), QStringLiteral("Ending the recitation"));
}

QCoro::Task<> AudioPlayerProvider::continueWithNextRange()
{
    auto self = guard();
    const quint64 ticket = m_ticket;
    const qint64 chapter = state().chapterNumber;
    const qint64 lastVerse = state().verses.isEmpty() ? 0 : state().verses.last().order();
    RangeRepository &ranges = m_container.read(rangeRepositoryProvider);
    std::optional<qint64> next;
    qint64 nextChapter = chapter;
    try {
        next = co_await ranges.getVerseRangeId(chapter, lastVerse + 1);
    } catch (const std::exception &) {
        // No such verse: the chapter ends here.
    }
    if (!self || ticket != m_ticket)
        co_return;
    if (!next && chapter < kLastChapter) {
        nextChapter = chapter + 1;
        try {
            next = co_await ranges.getVerseRangeId(nextChapter, 1);
        } catch (const std::exception &error) {
            qCWarning(lcRecitation).noquote() << "no first range of chapter" << nextChapter << error.what();
        }
        if (!self || ticket != m_ticket)
            co_return;
    }
    if (!next) {
        co_await stop();
        co_return;
    }
    co_await moveToRange(nextChapter, *next, 0);
}

void AudioPlayerProvider::followChapter(qint64 chapterNumber)
{
    NavigationService &navigation = m_container.read(navigationServiceProvider);
    const QStringList pages = navigation.routeNames();
    // The home page is a chapter page too.
    const bool onChapterPage = !pages.isEmpty() && (pages.last() == routes::chapter || pages.last() == routes::home);
    if (!navigation.contentNavigator() || !onChapterPage || navigation.topRouteId() != m_ownerRoute)
        return;       // the reader is elsewhere: the recitation goes on without moving the page
    m_ownerRoute = 0; // this page change is the recitation's own
    m_container.read(navigationServiceProvider).openAlone(routes::chapter, chapterNumber);
    m_ownerRoute = navigation.topRouteId();
}

QCoro::Task<> AudioPlayerProvider::pause()
{
    if (m_pauseTimer.isActive()) {
        // Paused between repetitions: nothing is playing; play starts the verse that was to come.
        m_pauseTimer.stop();
        m_afterPause = nullptr;
        m_pausedBetween = true;
        // The silence itself is in the player's stream: it waits too.
        co_await m_player.pause();
        setState(state().copyWith({.isPlaying = false}));
        co_return;
    }
    co_await m_player.pause();
}

QCoro::Task<> AudioPlayerProvider::stop()
{
    auto self = guard();
    m_ownerRoute = 0;
    ++m_ticket;
    m_pauseTimer.stop();
    m_afterPause = nullptr;
    m_pausedBetween = false;
    m_playing.clear();
    co_await m_player.release();
    if (!self)
        co_return;
    setState(state().copyWith({.currentVerseNumber = 0,
                               .isPlaying = false,
                               .loading = false,
                               .rangeId = 0,
                               .verses = QList<Verse>(),
                               .fetching = false}));
}

QCoro::Task<> AudioPlayerProvider::playFrom(qint64 rangeId, qint64 verse)
{
    auto self = guard();
    const AudioPlayerState &s = state();
    if (s.rangeId == rangeId && !s.verses.isEmpty()) {
        if (verse < s.verses.first().order() || verse > s.verses.last().order())
            co_return;
        // The same range: only the verse changes, the repetitions start anew.
        co_await interrupt();
        if (!self)
            co_return;
        m_verseRound = 0;
        m_rangeRound = 0;
        m_playedInRound = false;
        setState(state().copyWith({.currentVerseNumber = verse}));
        co_await playVerse(verse);
        co_return;
    }
    m_resume.reset();
    co_await stop();
    if (!self)
        co_return;
    m_ownerRoute = m_container.read(navigationServiceProvider).topRouteId();
    co_await startRange(rangeId, verse);
}

bool AudioPlayerProvider::canGoNext() const
{
    const AudioPlayerState &s = state();
    if (s.verses.isEmpty())
        return false;
    if (s.currentVerseNumber < s.verses.last().order())
        return true;
    // The verse count of the last chapter is not known here; its last range ends the recitation.
    return m_container.read(recitationOptionsProvider).continuous() && s.chapterNumber <= kLastChapter;
}

bool AudioPlayerProvider::canGoPrevious() const
{
    const AudioPlayerState &s = state();
    if (s.verses.isEmpty())
        return false;
    if (s.currentVerseNumber > s.verses.first().order())
        return true;
    return m_container.read(recitationOptionsProvider).continuous()
        && (s.chapterNumber > 1 || s.verses.first().order() > 1);
}

QCoro::Task<> AudioPlayerProvider::next()
{
    const AudioPlayerState &s = state();
    if (!canGoNext())
        co_return;
    if (s.currentVerseNumber < s.verses.last().order()) {
        co_await playFrom(currentRangeId(), s.currentVerseNumber + 1);
        co_return;
    }
    auto self = guard();
    co_await interrupt();
    if (!self)
        co_return;
    co_await continueWithNextRange();
}

QCoro::Task<> AudioPlayerProvider::previous()
{
    const AudioPlayerState &s = state();
    if (!canGoPrevious())
        co_return;
    if (s.currentVerseNumber > s.verses.first().order()) {
        co_await playFrom(currentRangeId(), s.currentVerseNumber - 1);
        co_return;
    }
    auto self = guard();
    co_await interrupt();
    if (!self)
        co_return;
    co_await continueWithPreviousRange();
}

QCoro::Task<> AudioPlayerProvider::continueWithPreviousRange()
{
    auto self = guard();
    const quint64 ticket = m_ticket;
    const qint64 chapter = state().chapterNumber;
    const qint64 firstVerse = state().verses.isEmpty() ? 1 : state().verses.first().order();
    RangeRepository &ranges = m_container.read(rangeRepositoryProvider);
    if (firstVerse > 1) {
        qint64 previousRange = 0;
        try {
            previousRange = co_await ranges.getVerseRangeId(chapter, firstVerse - 1);
        } catch (const std::exception &error) {
            qCWarning(lcRecitation).noquote() << "no range before verse" << chapter << firstVerse << error.what();
            co_return;
        }
        if (!self || ticket != m_ticket)
            co_return;
        co_await moveToRange(chapter, previousRange, firstVerse - 1);
        co_return;
    }
    if (chapter <= 1)
        co_return;
    QList<Range> chapterRanges;
    try {
        chapterRanges = co_await ranges.getChapterRanges(chapter - 1);
    } catch (const std::exception &error) {
        qCWarning(lcRecitation).noquote() << "no ranges of chapter" << chapter - 1 << error.what();
        co_return;
    }
    if (!self || ticket != m_ticket || chapterRanges.isEmpty())
        co_return;
    const Range &last = chapterRanges.last();
    co_await moveToRange(chapter - 1, last.id(), last.toVerseNumber());
}

QCoro::Task<> AudioPlayerProvider::moveToRange(qint64 chapterNumber, qint64 rangeId, qint64 verse)
{
    if (chapterNumber != state().chapterNumber)
        followChapter(chapterNumber);
    co_await startRange(rangeId, verse);
}

QCoro::Task<> AudioPlayerProvider::interrupt()
{
    // The recitation goes on elsewhere: what plays and what was readied to follow are dropped, the
    // page and the range stay.
    ++m_ticket;
    m_pauseTimer.stop();
    m_afterPause = nullptr;
    m_pausedBetween = false;
    co_await m_player.release();
}

void AudioPlayerProvider::playVerseOf(qint64 rangeId, qint64 verse)
{
    fireAndForget(playFrom(rangeId, verse), QStringLiteral("Playing from a verse"));
}

bool AudioPlayerProvider::isWaitingRange(qint64 rangeId) const
{
    const AudioPlayerState &s = state();
    return s.rangeId == rangeId && rangeId != 0 && (s.loading || s.fetching) && !s.isPlaying;
}

void AudioPlayerProvider::toggle(qint64 rangeId)
{
    // Asked again while the verse is on its way: the request already made stands.
    if (isWaitingRange(rangeId))
        return;
    if (isPlayingRange(rangeId))
        fireAndForget(pause(), QStringLiteral("Pausing the recitation"));
    else
        fireAndForget(play(rangeId), QStringLiteral("Playing a range"));
}

bool AudioPlayerProvider::isPlayingRange(qint64 rangeId) const
{
    return state().isPlaying && state().rangeId == rangeId;
}

qint64 AudioPlayerProvider::highlightedVerse(qint64 rangeId) const
{
    return state().rangeId == rangeId ? state().currentVerseNumber : 0;
}

} // namespace mirvale
