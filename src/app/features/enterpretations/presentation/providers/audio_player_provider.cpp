#include "features/enterpretations/presentation/providers/audio_player_provider.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/navigation_service.h"
#include "features/enterpretations/domain/repositories/verse_repository.h"

namespace mirvale {

const Provider<AudioPlayerProvider> audioPlayerProvider{
    "audioPlayerProvider", [](Container &c) { return std::make_unique<AudioPlayerProvider>(c); }};

AudioPlayerProvider::AudioPlayerProvider(Container &container)
    : m_container(container)
    , m_player(container.read(audioPlayerServiceProvider))
{
    registerPlayerEvents();
}

void AudioPlayerProvider::registerPlayerEvents()
{
    connect(&m_player, &AudioPlayer::completed, this, &AudioPlayerProvider::advance);
    connect(&m_player, &AudioPlayer::stateChanged, this, [this](AudioPlayer::State playerState) {
        setState(state().copyWith({.isPlaying = playerState == AudioPlayer::State::Playing}));
    });
    connect(&m_player, &AudioPlayer::failed, this, [this](const QString &) {
        m_container.read(contextServiceProvider)
            .showToast(m_container.read(localizationProvider).translate(QStringLiteral("Server_conn_failed")));
        // A clean stop: nothing highlighted, and play starts the range again.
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
            // After a pause the verse goes on from where it stopped, without fetching it again.
            if (m_player.state() != AudioPlayer::State::Paused)
                m_player.setSource(addressOf(state().verses.first().chapterNumber(), state().currentVerseNumber));
            co_await m_player.resume();
            co_return;
        }
    }

    co_await stop();
    if (!self)
        co_return;
    m_ownerRoute = m_container.read(navigationServiceProvider).topRouteId();
    setState(state().copyWith({.loading = true, .rangeId = rangeId}));
    QList<Verse> verses = co_await m_container.read(verseRepositoryProvider).get(rangeId);
    if (!self)
        co_return;
    setState(state().copyWith({.loading = false, .verses = verses}));
    if (verses.isEmpty())
        co_return; // nothing to recite
    const Verse &first = verses.first();
    setState(state().copyWith({.chapterNumber = first.chapterNumber(), .currentVerseNumber = first.order()}));
    co_await m_player.play(addressOf(first.chapterNumber(), first.order()));
}

void AudioPlayerProvider::advance()
{
    const AudioPlayerState &s = state();
    if (s.verses.isEmpty())
        return; // reset meanwhile
    const qint64 next = s.currentVerseNumber + 1;
    if (next < s.verses.first().order() || next > s.verses.last().order()) {
        // Recited to the end: nothing stays highlighted, and play starts the range again.
        fireAndForget(stop(), QStringLiteral("Ending the recitation"));
        return;
    }
    setState(s.copyWith({.currentVerseNumber = next}));
    fireAndForget(m_player.play(addressOf(state().chapterNumber, next)), QStringLiteral("Playing the next verse"));
}

QCoro::Task<> AudioPlayerProvider::pause() { co_await m_player.pause(); }

QCoro::Task<> AudioPlayerProvider::stop()
{
    auto self = guard();
    m_ownerRoute = 0;
    co_await m_player.release();
    if (!self)
        co_return;
    setState(state().copyWith(
        {.currentVerseNumber = 0, .isPlaying = false, .loading = false, .rangeId = 0, .verses = QList<Verse>()}));
}

void AudioPlayerProvider::toggle(qint64 rangeId)
{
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

Recitation *Recitation::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    Container *container = Container::of(qmlEngine);
    return new Recitation(container ? &container->read(audioPlayerProvider) : nullptr);
}

} // namespace mirvale
