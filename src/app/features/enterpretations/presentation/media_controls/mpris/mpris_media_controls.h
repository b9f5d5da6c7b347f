/*
 * Declares the object placed on the bus and the two adaptors that give it its D-Bus interfaces.
 * The adaptors keep no recitation state: their properties are fixed answers or are read through
 * MprisMediaControls when a client asks. Qt derives the exported interface from the adaptors'
 * class info, properties and public slots, so those names and types are what clients see.
 */
#pragma once

#include "features/enterpretations/presentation/media_controls/system_media_controls.h"

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <utility>

namespace mirvale {

class AudioPlayerProvider;
class Container;

// The object on the bus that carries the two MPRIS interfaces.
class MprisMediaControls : public QObject, public SystemMediaControls
{
    Q_OBJECT
public:
    // MPRIS clients find players by the org.mpris.MediaPlayer2 prefix, so only the last part may
    // be chosen freely.
    static constexpr const char *kServiceName = "org.mpris.MediaPlayer2.mirvale";
    // This path is fixed by MPRIS and is also the path the change signal is sent from.
    static constexpr const char *kObjectPath = "/org/mpris/MediaPlayer2";

    // Sets up the adaptors and connections but registers nothing on the bus; that is left to
    // start.
    MprisMediaControls(Container &container, AudioPlayerProvider &recitation);
    ~MprisMediaControls() override;
    // Null when the session bus or the service name is out of reach.
    static std::unique_ptr<SystemMediaControls> start(Container &container);

    [[nodiscard]] QString playbackStatus() const;
    [[nodiscard]] QVariantMap metadata() const;
    [[nodiscard]] AudioPlayerProvider &recitation() const { return m_recitation; }

private:
    // Sends one PropertiesChanged signal for everything that differs from the m_last values, or
    // none.
    void announceChanges();
    // The chapter's Chinese name, as the chapter list shows it.
    [[nodiscard]] QString chapterName(qint64 chapterNumber) const;

    // Both are held by reference, so the container and the recitation must outlive this object.
    Container &m_container;
    AudioPlayerProvider &m_recitation;
    // What clients were last told. announceChanges updates these together with the signal.
    QString m_lastStatus;
    QVariantMap m_lastMetadata;
    std::pair<bool, bool> m_lastCanGo; // CanGoNext, CanGoPrevious
};

// org.mpris.MediaPlayer2: who the player is.
class MprisRootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit FINAL)
    Q_PROPERTY(bool CanRaise READ canRaise FINAL)
    Q_PROPERTY(bool HasTrackList READ hasTrackList FINAL)
    Q_PROPERTY(QString Identity READ identity FINAL)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry FINAL)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none FINAL)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none FINAL)
public:
    explicit MprisRootAdaptor(QObject *parent)
        : QDBusAbstractAdaptor(parent)
    {
    }
    [[nodiscard]] bool canQuit() const { return false; }
    [[nodiscard]] bool canRaise() const { return false; }
    [[nodiscard]] bool hasTrackList() const { return false; }
    [[nodiscard]] QString identity() const { return QStringLiteral("Mirvale"); }
    [[nodiscard]] QString desktopEntry() const { return QStringLiteral("mirvale"); }
    // One empty list serves both SupportedUriSchemes and SupportedMimeTypes.
    [[nodiscard]] QStringList none() const { return {}; }

public slots:
    // Raise and Quit must exist for the interface but do nothing, in keeping with CanRaise and
    // CanQuit being false.
    void Raise() {}
    void Quit() {}
};

// org.mpris.MediaPlayer2.Player: the recitation's state and controls.
class MprisPlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus FINAL)
    Q_PROPERTY(QVariantMap Metadata READ metadata FINAL)
    Q_PROPERTY(double Rate READ rate FINAL)
    Q_PROPERTY(double MinimumRate READ rate FINAL)
    Q_PROPERTY(double MaximumRate READ rate FINAL)
    Q_PROPERTY(double Volume READ rate FINAL)
    Q_PROPERTY(qlonglong Position READ position FINAL)
    Q_PROPERTY(bool CanGoNext READ canGoNext FINAL)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious FINAL)
    Q_PROPERTY(bool CanSeek READ no FINAL)
    Q_PROPERTY(bool CanPlay READ canPlay FINAL)
    Q_PROPERTY(bool CanPause READ canPlay FINAL)
    Q_PROPERTY(bool CanControl READ yes FINAL)
public:
    explicit MprisPlayerAdaptor(MprisMediaControls *controls);
    [[nodiscard]] QString playbackStatus() const { return m_controls->playbackStatus(); }
    [[nodiscard]] QVariantMap metadata() const { return m_controls->metadata(); }
    // Serves Rate, MinimumRate, MaximumRate and Volume. Equal minimum and maximum tell clients
    // that the speed is fixed, and without a WRITE accessor none of the four can be set.
    [[nodiscard]] double rate() const { return 1.0; }
    [[nodiscard]] qlonglong position() const { return 0; }
    [[nodiscard]] bool no() const { return false; }
    [[nodiscard]] bool yes() const { return true; }
    // True while there is a current range, playing or paused. It answers CanPause as well as
    // CanPlay.
    [[nodiscard]] bool canPlay() const;
    [[nodiscard]] bool canGoNext() const;
    [[nodiscard]] bool canGoPrevious() const;

public slots:
    // The slot names are the D-Bus method names, capitals included, so renaming one changes the
    // interface.
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    // Seek and SetPosition are accepted and ignored, matching CanSeek being false and the constant
    // Position of 0.
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath &, qlonglong) {}
    void OpenUri(const QString &) {}

private:
    // Also the adaptor's parent, which deletes it, so the pointer stays valid for the adaptor's
    // lifetime.
    MprisMediaControls *m_controls;
};

} // namespace mirvale
