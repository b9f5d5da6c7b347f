/*
 * Listens to the audio player's state and passes a sentence to the screen reader announcer when
 * another verse starts. The last verse spoken is remembered, because the state can change several
 * times during one verse.
 */
#include "features/enterpretations/presentation/components/accessibility/recitation_announcer.h"

#include "core/container/container.h"
#include "core/presentation/screen_reader_announcer.h"
#include "core/services/localization.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"

namespace mirvale {

const Provider<RecitationAnnouncer> recitationAnnouncerProvider{
    "recitationAnnouncerProvider", [](Container &c) { return std::make_unique<RecitationAnnouncer>(c); }};

RecitationAnnouncer::RecitationAnnouncer(Container &container)
    : m_container(container)
    , m_audio(&container.read(audioPlayerProvider))
    , m_announcer(&container.read(screenReaderAnnouncerProvider))
{
    connect(m_audio, &AudioPlayerProvider::stateChanged, this, &RecitationAnnouncer::recitationChanged);
}

QString RecitationAnnouncer::recitingText(const QString &pattern, qint64 chapter, qint64 verse)
{
    // Each arg call fills the lowest-numbered marker left, so a translated pattern must give the
    // chapter the lower number.
    return pattern.arg(chapter).arg(verse);
}

void RecitationAnnouncer::recitationChanged()
{
    // Both are QPointers, which turn null when their object is destroyed.
    if (!m_audio || !m_announcer)
        return;
    const AudioPlayerState &state = m_audio->state();
    if (!state.isPlaying) {
        // Forgetting the verse on a stop lets the same verse be announced again when playback
        // resumes.
        m_saidChapter = m_saidVerse = 0;
        return;
    }
    if (state.currentVerseNumber <= 0
        || (state.chapterNumber == m_saidChapter && state.currentVerseNumber == m_saidVerse))
        return;
    m_saidChapter = state.chapterNumber;
    m_saidVerse = state.currentVerseNumber;
    const QString pattern = m_container.read(localizationProvider).translate(QStringLiteral("a11y_reciting"));
    m_announcer->say(recitingText(pattern, m_saidChapter, m_saidVerse));
}

} // namespace mirvale
