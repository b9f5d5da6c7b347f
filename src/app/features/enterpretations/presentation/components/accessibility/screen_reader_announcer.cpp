#include "features/enterpretations/presentation/components/accessibility/screen_reader_announcer.h"

#include "core/container/container.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"

namespace mirvale {

ScreenReaderAnnouncer::ScreenReaderAnnouncer(QObject *parent)
    : ContainerElement(parent)
{
}

QString ScreenReaderAnnouncer::recitingText(const QString &pattern, qint64 chapter, qint64 verse)
{
    return pattern.arg(chapter).arg(verse);
}

void ScreenReaderAnnouncer::say(const QString &text)
{
    if (text.isEmpty())
        return;
    // A text equal to the last one would change nothing, and a reader would hear nothing.
    if (text == m_message) {
        m_message.clear();
        emit messageChanged();
    }
    m_message = text;
    emit messageChanged();
}

void ScreenReaderAnnouncer::containerReady()
{
    m_audio = &container()->read(audioPlayerProvider);
    connect(m_audio, &AudioPlayerProvider::stateChanged, this, &ScreenReaderAnnouncer::recitationChanged);
    ToastController *toasts = container()->read(contextServiceProvider).toasts();
    connect(toasts, &ToastController::toastChanged, this, [this, toasts] { say(toasts->text()); });
}

void ScreenReaderAnnouncer::recitationChanged()
{
    if (!m_audio)
        return;
    const AudioPlayerState &state = m_audio->state();
    if (!state.isPlaying) {
        m_saidChapter = m_saidVerse = 0;
        return;
    }
    if (state.currentVerseNumber <= 0
        || (state.chapterNumber == m_saidChapter && state.currentVerseNumber == m_saidVerse))
        return;
    m_saidChapter = state.chapterNumber;
    m_saidVerse = state.currentVerseNumber;
    const QString pattern = container()->read(localizationProvider).translate(QStringLiteral("a11y_reciting"));
    say(recitingText(pattern, m_saidChapter, m_saidVerse));
}

} // namespace mirvale
