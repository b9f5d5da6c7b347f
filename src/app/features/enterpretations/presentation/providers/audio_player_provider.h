#pragma once

#include "core/container/provider.h"
#include "core/container/state_holder.h"
#include "core/platform/audio_player.h"
#include "features/enterpretations/presentation/states/audio_player_state.h"

#include <QCoro/QCoroTask>
#include <QQmlEngine>

namespace mirvale {

class Container;

// The program's one recitation: which range and verse are being recited, verse after verse.
// It lives as long as the container, so recitation goes on while the reader moves between pages.
class AudioPlayerProvider : public StateHolder<AudioPlayerState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("read through Recitation")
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

    // For the panel's button: pause when this range is playing, else play it.
    Q_INVOKABLE void toggle(qint64 rangeId);
    // Whether the panel of rangeId shows the stop icon.
    Q_INVOKABLE bool isPlayingRange(qint64 rangeId) const;
    // The verse of rangeId to highlight, or 0.
    Q_INVOKABLE qint64 highlightedVerse(qint64 rangeId) const;

    [[nodiscard]] qint64 currentRangeId() const { return state().rangeId.value_or(0); }
    [[nodiscard]] qint64 currentVerseNumber() const { return state().currentVerseNumber; }
    [[nodiscard]] bool isPlaying() const { return state().isPlaying; }

signals:
    void stateChanged();

protected:
    void notifyStateChanged() override { emit stateChanged(); }

private:
    void registerPlayerEvents();
    void advance();
    [[nodiscard]] QUrl addressOf(qint64 chapterNumber, qint64 verseNumber) const;

    Container &m_container;
    AudioPlayer &m_player;
    int m_ownerRoute = 0; // the page the recitation was started on
};

extern const Provider<AudioPlayerProvider> audioPlayerProvider;

// QML access to the one AudioPlayerProvider: `Recitation.player`.
class Recitation : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(mirvale::AudioPlayerProvider *player READ player CONSTANT FINAL)
public:
    explicit Recitation(AudioPlayerProvider *player)
        : m_player(player)
    {
    }
    static Recitation *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    [[nodiscard]] AudioPlayerProvider *player() const { return m_player; }

private:
    AudioPlayerProvider *m_player;
};

} // namespace mirvale
