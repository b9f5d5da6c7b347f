/*
 * Keeps the queue of sources on the player's own thread and posts matching steps to an output
 * object living on a second thread, whose signals come back to move the queue and the state on.
 * play() either confirms the source prepare() queued or starts afresh. Ids rise and are not
 * reused, so a late report about a source already removed from the queue matches nothing.
 */
#include "core/platform/audio/recitation_audio_player.h"

#include "core/platform/audio/output_format.h"
#include "core/platform/audio/recitation_output.h"

#include <QMediaDevices>

namespace mirvale {

const Provider<AudioPlayer> audioPlayerServiceProvider{
    "audioPlayerServiceProvider", [](Container &) { return std::make_unique<RecitationAudioPlayer>(); }};

RecitationAudioPlayer::RecitationAudioPlayer(QObject *parent)
    : AudioPlayer(parent)
{
    m_thread.setObjectName(QStringLiteral("recitation output"));
}

RecitationAudioPlayer::~RecitationAudioPlayer()
{
    // Without an output the thread was never started, so there is nothing to stop.
    if (!m_output)
        return;
    RecitationOutput *output = m_output;
    // The output's timers belong to its thread, so it is deleted there, while that thread's event
    // loop still runs. The call blocks until this is done; quitting first would leave it waiting
    // forever.
    QMetaObject::invokeMethod(
        output, [output] { delete output; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

RecitationOutput &RecitationAudioPlayer::output()
{
    if (!m_output) {
        // Made at the first source, so a page that plays nothing never opens the sound server. The
        // device list is made here, on the thread that owns the program's other objects.
        (void)QMediaDevices::defaultAudioOutput();
        // It has no parent, because Qt does not move an object with a parent to another thread.
        m_output = new RecitationOutput;
        m_output->moveToThread(&m_thread);
        connect(m_output, &RecitationOutput::heard, this,
                [this](quint64 current, qint64, const QList<quint64> &ended) { onHeard(current, ended); });
        connect(m_output, &RecitationOutput::sourceFailed, this, &RecitationAudioPlayer::onSourceFailed);
        connect(m_output, &RecitationOutput::outputFailed, this, &RecitationAudioPlayer::onOutputFailed);
        m_thread.start();
        // Posted ahead of every other step, so the thread is ready before a source opens the
        // device.
        QMetaObject::invokeMethod(m_output, [] { prepareOutputThread(); });
        const double rate = m_rate;
        // Hands over a rate set before the output existed. onOutput() calls output() again, which
        // now finds m_output set and returns at once.
        onOutput([rate](RecitationOutput &o) { o.setTempo(rate); });
    }
    return *m_output;
}

template<typename Step>
void RecitationAudioPlayer::onOutput(Step step)
{
    RecitationOutput *target = &output();
    // The step is carried by value, since the caller has usually returned by the time it runs.
    // perform() then keeps steps in order even if one arrives while another is running.
    QMetaObject::invokeMethod(target,
                              [target, step = std::move(step)] { target->perform([target, step] { step(*target); }); });
}

void RecitationAudioPlayer::start(const QUrl &url)
{
    ++m_generation;
    m_sources.clear();
    m_sources.push_back({++m_lastId, url, true});
    if (!url.isLocalFile()) {
        reportFailure(m_sources.back());
        return;
    }
    const quint64 id = m_lastId;
    const QString path = url.toLocalFile();
    onOutput([id, path](RecitationOutput &o) { o.play(id, path, true, 0); });
    setState(State::Playing);
}

QCoro::Task<> RecitationAudioPlayer::play(QUrl url)
{
    // The source readied to follow is confirmed, whether it is still to come or already heard.
    for (Source &source : m_sources) {
        if (source.confirmed)
            continue;
        // Only the first unconfirmed source counts. With A playing and B readied, play(B) confirms
        // B without touching the output, while play(C) falls through and replaces both.
        if (source.url != url)
            break;
        source.confirmed = true;
        // This erases the source from the queue being looped over, so the coroutine has to leave
        // right after it.
        if (!source.failure.isEmpty())
            reportFailure(source);
        co_return;
    }
    start(url);
    co_return;
}

void RecitationAudioPlayer::prepare(QUrl url, int silenceMs)
{
    if (m_sources.empty() || !url.isLocalFile())
        return; // nothing to follow; play() starts it
    const Source &last = m_sources.back();
    if (!last.confirmed && last.url == url)
        return;
    if (!last.confirmed && !last.begun) {
        // Readied for another turn: replaced, if it has not begun to sound.
        m_sources.pop_back();
        onOutput([](RecitationOutput &o) { o.dropQueued(); });
    }
    if (m_sources.empty() || !m_sources.back().confirmed)
        return; // nothing confirmed to follow, or the one readied already sounds: the next turn readies again
    // Added only behind a confirmed source, so the queue holds at most one unconfirmed source, at
    // its end.
    m_sources.push_back({++m_lastId, url, false});
    const quint64 id = m_lastId;
    const QString path = url.toLocalFile();
    onOutput([id, path, silenceMs](RecitationOutput &o) { o.play(id, path, false, silenceMs); });
}

void RecitationAudioPlayer::onHeard(quint64 current, const QList<quint64> &ended)
{
    // A listener of completed() may call play() or stop() before emit returns. A changed
    // generation means the rest of this report describes a queue that is gone.
    const quint64 generation = m_generation;
    for (quint64 id : ended) {
        if (m_sources.empty() || m_sources.front().id != id)
            continue; // of a stream that was replaced
        const Source source = m_sources.front();
        // Removed before completed() is emitted, so a play() from a listener finds the readied
        // source at the front and confirms it.
        m_sources.pop_front();
        if (source.confirmed && source.failure.isEmpty()) {
            setState(State::Completed);
            emit completed();
            if (generation != m_generation)
                return; // the listener started or stopped something else
        }
    }
    // Ids start at 1, so a current of 0, the silence between sources, matches none and the state
    // stays Completed until the next source sounds.
    for (Source &source : m_sources) {
        if (source.id == current) {
            source.begun = true;
            setState(State::Playing);
        }
    }
}

void RecitationAudioPlayer::onSourceFailed(quint64 id, const QString &why)
{
    for (Source &source : m_sources) {
        if (source.id != id)
            continue;
        source.failure = why.isEmpty() ? QStringLiteral("the file cannot be played") : why;
        // A readied source is reported when its turn comes.
        if (source.confirmed)
            reportFailure(source);
    }
}

void RecitationAudioPlayer::reportFailure(Source &source)
{
    if (source.failure.isEmpty())
        source.failure = QStringLiteral("%1 is no local file").arg(source.url.toString());
    // The text is copied first and the id is captured by value, because erasing invalidates the
    // reference passed in.
    const QString why = source.failure;
    std::erase_if(m_sources, [id = source.id](const Source &s) { return s.id == id; });
    setState(State::Stopped);
    emit failed(why);
}

void RecitationAudioPlayer::onOutputFailed(const QString &why)
{
    ++m_generation;
    m_sources.clear();
    setState(State::Stopped);
    emit outputFailed(why);
}

QCoro::Task<> RecitationAudioPlayer::resume()
{
    if (m_state != State::Paused)
        co_return;
    onOutput([](RecitationOutput &o) { o.resume(); });
    setState(State::Playing);
}

QCoro::Task<> RecitationAudioPlayer::pause()
{
    // Completed is accepted too, so a pause during the silence before a readied source holds that
    // source back.
    if (m_state != State::Playing && m_state != State::Completed)
        co_return;
    onOutput([](RecitationOutput &o) { o.pause(); });
    setState(State::Paused);
}

QCoro::Task<> RecitationAudioPlayer::stop() { co_await release(); }

QCoro::Task<> RecitationAudioPlayer::release()
{
    ++m_generation;
    m_sources.clear();
    // Checked first because onOutput() would otherwise create the output and its thread merely to
    // release them.
    if (m_output)
        onOutput([](RecitationOutput &o) { o.release(); });
    setState(State::Stopped);
    co_return;
}

void RecitationAudioPlayer::setPlaybackRate(double rate)
{
    m_rate = rate;
    if (m_output)
        onOutput([rate](RecitationOutput &o) { o.setTempo(rate); });
}

void RecitationAudioPlayer::setState(State state)
{
    if (state == m_state)
        return;
    // Stored before the signal, so a listener that asks state() gets the new value.
    m_state = state;
    emit stateChanged(state);
}

} // namespace mirvale
