#pragma once

#include "core/diagnostics/log_categories.h"
#include "core/container/provider.h"
#include "core/container/state_holder.h"
#include "core/platform/audio_player.h"
#include "features/enterpretations/presentation/states/audio_player_state.h"

#include <QCoro/QCoroTask>
#include <QQmlEngine>
#include <QTimer>

#include <functional>
#include <optional>

namespace mirvale {

class Container;

// The program's one recitation: which range and verse are being recited, verse after verse.
// It lives as long as the container, so recitation goes on while the reader moves between pages.
// By default a range is recited once and the recitation stops at its end; the recitation options add
// repeats of each verse and of the range, continuous play into the next range and chapter, and speed.
// Verse files come through the recitation cache, and the next verse is prepared while one plays.
class AudioPlayerProvider : public StateHolder<AudioPlayerState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the container's one recitation")
    Q_PROPERTY(qint64 rangeId READ currentRangeId NOTIFY stateChanged FINAL)
    Q_PROPERTY(qint64 currentVerseNumber READ currentVerseNumber NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY stateChanged FINAL)
public:
    explicit AudioPlayerProvider(Container &container);

    // Starts the range at its first verse, or goes on with the current verse of the range already
    // chosen (from where it was paused).
    QCoro::Task<> play(qint64 rangeId);
    QCoro::Task<> pause();
    QCoro::Task<> stop();
    // Recites rangeId from its verse `verse` on, whatever was playing.
    QCoro::Task<> playFrom(qint64 rangeId, qint64 verse);
    // The verse after (before) the current one: in the range, or with continuous play in the next
    // (previous) range, across chapters.
    QCoro::Task<> next();
    QCoro::Task<> previous();

    // For the panel's button: pause when this range is playing, else play it.
    Q_INVOKABLE void toggle(qint64 rangeId);
    // A click or Enter on a verse of rangeId.
    Q_INVOKABLE void playVerseOf(qint64 rangeId, qint64 verse);
    // Whether the panel of rangeId shows the stop icon.
    Q_INVOKABLE bool isPlayingRange(qint64 rangeId) const;
    // Whether rangeId is about to be recited: its verses or its first file are on their way, nothing
    // plays yet. The panel's button shows it is busy, and a press then changes nothing.
    Q_INVOKABLE bool isWaitingRange(qint64 rangeId) const;
    // The verse of rangeId to highlight, or 0.
    Q_INVOKABLE qint64 highlightedVerse(qint64 rangeId) const;

    [[nodiscard]] qint64 currentRangeId() const { return state().rangeId.value_or(0); }
    [[nodiscard]] qint64 currentVerseNumber() const { return state().currentVerseNumber; }
    [[nodiscard]] bool isPlaying() const { return state().isPlaying; }
    // Whether next() (previous()) has a verse to go to; past the range's ends only with continuous play.
    [[nodiscard]] bool canGoNext() const;
    [[nodiscard]] bool canGoPrevious() const;

private:
    void registerPlayerEvents();
    // The current verse played to its end: the same verse again, the next one, or the range's end.
    void advance();
    // Goes on after the current verse without repeating it.
    void nextVerse();
    // After the pause between repetitions, if one is chosen.
    void afterPause(std::function<void()> step);
    // Says what went wrong: the text of key.
    void showFailure(const QString &key);
    [[nodiscard]] QUrl addressOf(qint64 chapterNumber, qint64 verseNumber) const;
    // Reads the range's verses and recites them from startVerse (0: the first).
    QCoro::Task<> startRange(qint64 rangeId, qint64 startVerse);
    QCoro::Task<> playVerse(qint64 verseNumber);
    // Fetches a verse into the cache ahead of its turn and readies it to follow the current one.
    QCoro::Task<> prepareVerse(qint64 chapterNumber, qint64 verseNumber, int silenceMs);
    // The verse that plays after the current one within the range (itself when it repeats).
    [[nodiscard]] std::optional<qint64> upcomingVerse() const;
    QCoro::Task<> continueWithNextRange();
    // The range before the current one (across a chapter's start) from its last verse.
    QCoro::Task<> continueWithPreviousRange();
    // Starts another range, following its chapter's page when it lies in another chapter.
    QCoro::Task<> moveToRange(qint64 chapterNumber, qint64 rangeId, qint64 verse);
    // Stops what plays without ending the recitation, before it jumps to another verse.
    QCoro::Task<> interrupt();
    // When the recitation crosses into another chapter while that chapter's page is open, the page
    // follows.
    void followChapter(qint64 chapterNumber);

    struct ResumePoint
    {
        qint64 rangeId = 0;
        qint64 verseNumber = 0;
    };

    Container &m_container;
    AudioPlayer &m_player;
    int m_ownerRoute = 0;                // the page the recitation was started on
    int m_verseRound = 0;                // repetitions of the current verse done
    int m_rangeRound = 0;                // repetitions of the range done
    bool m_playedInRound = false;        // a verse of this round of the range played (not all were missing)
    bool m_retried = false;              // the current verse's damaged file was fetched again once
    bool m_pausedBetween = false;        // paused during the pause between repetitions
    quint64 m_ticket = 0;                // counts verse starts and stops, so a late fetch is told apart
    QUrl m_playing;                      // the remote address of the verse being played
    std::optional<ResumePoint> m_resume; // where a recitation cut off by the network goes on
    QTimer m_pauseTimer;
    std::function<void()> m_afterPause;
};

extern const Provider<AudioPlayerProvider> audioPlayerProvider;

} // namespace mirvale
