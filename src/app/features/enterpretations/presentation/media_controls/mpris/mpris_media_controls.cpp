/*
 * Publishes the recitation on the D-Bus session bus as an MPRIS player. After start has registered
 * the object and its service name, control calls arrive through the player adaptor and are passed
 * to the AudioPlayerProvider. In the other direction, changes of the recitation, the script or the
 * recitation options all lead to announceChanges, which compares the current values with the last
 * announced ones and sends a signal only if something differs.
 */
#include "features/enterpretations/presentation/media_controls/mpris/mpris_media_controls.h"
#include "core/diagnostics/log_categories.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/services/localization.h"
#include "features/enterpretations/data/drawer_tables.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "features/enterpretations/presentation/providers/recitation_options_provider.h"
#include "features/settings/presentation/providers/script_provider.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace mirvale {

namespace {
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
} // namespace

MprisMediaControls::MprisMediaControls(Container &container, AudioPlayerProvider &recitation)
    : m_container(container)
    , m_recitation(recitation)
{
    // The adaptors are children of this object, which owns them. They must exist before start
    // registers it, because ExportAdaptors exposes the adaptors attached to the object.
    new MprisRootAdaptor(this);
    new MprisPlayerAdaptor(this);
    // Seeded before the connections are made, so that the first announcement carries real changes
    // rather than the whole initial state.
    m_lastStatus = playbackStatus();
    m_lastMetadata = metadata();
    m_lastCanGo = {m_recitation.canGoNext(), m_recitation.canGoPrevious()};
    connect(&m_recitation, &AudioPlayerProvider::stateChanged, this, &MprisMediaControls::announceChanges);
    // A change of script rewrites the chapter name in the title and album, so the metadata has to
    // be compared again.
    connect(&m_container.read(scriptProvider), &ScriptNotifier::stateChanged, this,
            &MprisMediaControls::announceChanges);
    // Continuous play decides whether there is a verse after the range's last.
    connect(&m_container.read(recitationOptionsProvider), &RecitationOptions::changed, this,
            &MprisMediaControls::announceChanges);
}

// Also runs when start gives up half way: an object registered before the service name was refused
// is withdrawn again here.
MprisMediaControls::~MprisMediaControls()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    bus.unregisterService(QString::fromLatin1(kServiceName));
}

std::unique_ptr<SystemMediaControls> MprisMediaControls::start(Container &container)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return nullptr;
    auto controls = std::make_unique<MprisMediaControls>(container, container.read(audioPlayerProvider));
    // The object goes first, so that a client that sees the service name appear already finds the
    // player behind it. If either step fails, the unique_ptr destroys the controls on return.
    if (!bus.registerObject(QString::fromLatin1(kObjectPath), controls.get(), QDBusConnection::ExportAdaptors)
        || !bus.registerService(QString::fromLatin1(kServiceName))) {
        qCWarning(lcMediaControls).noquote() << "Media controls: not on the session bus:" << bus.lastError().message();
        return nullptr;
    }
    return controls;
}

QString MprisMediaControls::playbackStatus() const
{
    if (m_recitation.isPlaying())
        return QStringLiteral("Playing");
    // A range that is still current but not playing counts as paused; range id 0 means there is
    // none, hence stopped.
    return m_recitation.currentRangeId() != 0 ? QStringLiteral("Paused") : QStringLiteral("Stopped");
}

QVariantMap MprisMediaControls::metadata() const
{
    const AudioPlayerState &s = m_recitation.state();
    // Verse number 0 means no current verse. The NoTrack path is the one MPRIS reserves for that
    // case.
    if (s.currentVerseNumber == 0)
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath("/org/mpris/MediaPlayer2/TrackList/NoTrack"))}};
    const QString chapter = chapterName(s.chapterNumber);
    // The track id differs for each verse, so clients see a new track as the recitation moves on.
    // Chapter 2, verse 8 gives a track id ending in 2_8 and a title of the chapter name followed
    // by 2:8.
    return {
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(QDBusObjectPath(
             QStringLiteral("/org/mirvale/verse/%1_%2").arg(s.chapterNumber).arg(s.currentVerseNumber)))},
        {QStringLiteral("xesam:title"),
         QStringLiteral("%1 %2:%3").arg(chapter).arg(s.chapterNumber).arg(s.currentVerseNumber)},
        {QStringLiteral("xesam:album"), chapter},
    };
}

QString MprisMediaControls::chapterName(qint64 chapterNumber) const
{
    try {
        // In the reader's script, as the chapter list shows it.
        return m_container.read(scriptProvider)
            .text(DrawerTables::chapterName(int(chapterNumber)).chinese.simplified());
    } catch (const std::out_of_range &) {
        // A chapter the table lacks is named by its number.
        return m_container.read(localizationProvider).translate(QStringLiteral("Sura")) + QLatin1Char(' ')
            + QString::number(chapterNumber);
    }
}

void MprisMediaControls::announceChanges()
{
    // Qt's adaptors do not send PropertiesChanged on their own, so it is assembled here. Each
    // value is stored as it is added, which keeps repeated stateChanged signals with the same
    // values from reaching the bus.
    QVariantMap changed;
    if (const QString status = playbackStatus(); status != m_lastStatus) {
        m_lastStatus = status;
        changed.insert(QStringLiteral("PlaybackStatus"), status);
    }
    if (const QVariantMap data = metadata(); data != m_lastMetadata) {
        m_lastMetadata = data;
        changed.insert(QStringLiteral("Metadata"), data);
    }
    // The two flags are compared as a pair, so a change in one sends both.
    if (const std::pair canGo{m_recitation.canGoNext(), m_recitation.canGoPrevious()}; canGo != m_lastCanGo) {
        m_lastCanGo = canGo;
        changed.insert(QStringLiteral("CanGoNext"), canGo.first);
        changed.insert(QStringLiteral("CanGoPrevious"), canGo.second);
    }
    if (changed.isEmpty())
        return;
    QDBusMessage signal =
        QDBusMessage::createSignal(QString::fromLatin1(kObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // The arguments follow the standard signal: the interface, the changed properties with their
    // values, and the names of properties invalidated without a value, of which there are none
    // here.
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisMediaControls *controls)
    : QDBusAbstractAdaptor(controls)
    , m_controls(controls)
{
}

bool MprisPlayerAdaptor::canPlay() const { return m_controls->recitation().currentRangeId() != 0; }

void MprisPlayerAdaptor::Play()
{
    AudioPlayerProvider &r = m_controls->recitation();
    // toggle works in both directions, so without the isPlaying check a Play that arrives during
    // playback would pause it. Without a current range there is nothing to resume.
    if (!r.isPlaying() && r.currentRangeId() != 0)
        r.toggle(r.currentRangeId());
}

void MprisPlayerAdaptor::Pause()
{
    AudioPlayerProvider &r = m_controls->recitation();
    // The same guard the other way round: a Pause while already paused must not start playback.
    if (r.isPlaying())
        r.toggle(r.currentRangeId());
}

void MprisPlayerAdaptor::PlayPause()
{
    AudioPlayerProvider &r = m_controls->recitation();
    // Either direction is wanted here, so only the presence of a range is checked.
    if (r.currentRangeId() != 0)
        r.toggle(r.currentRangeId());
}

bool MprisPlayerAdaptor::canGoNext() const { return m_controls->recitation().canGoNext(); }

bool MprisPlayerAdaptor::canGoPrevious() const { return m_controls->recitation().canGoPrevious(); }

void MprisPlayerAdaptor::Next()
{
    fireAndForget(m_controls->recitation().next(), QStringLiteral("Reciting the next verse"));
}

void MprisPlayerAdaptor::Previous()
{
    fireAndForget(m_controls->recitation().previous(), QStringLiteral("Reciting the previous verse"));
}

void MprisPlayerAdaptor::Stop()
{
    fireAndForget(m_controls->recitation().stop(), QStringLiteral("Stopping the recitation"));
}

} // namespace mirvale
