#pragma once

#include "core/container/provider.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace mirvale {

class AudioPlayerProvider;
class Container;
class ScreenReaderAnnouncer;

// Tells a screen reader which verse is being recited, once per verse, as the recitation moves on.
class RecitationAnnouncer : public QObject
{
    Q_OBJECT
public:
    explicit RecitationAnnouncer(Container &container);

    // "正在朗诵 第2章 第255节" from the translated pattern.
    [[nodiscard]] static QString recitingText(const QString &pattern, qint64 chapter, qint64 verse);

private:
    void recitationChanged();

    Container &m_container;
    QPointer<AudioPlayerProvider> m_audio;
    QPointer<ScreenReaderAnnouncer> m_announcer;
    qint64 m_saidChapter = 0;
    qint64 m_saidVerse = 0;
};

extern const Provider<RecitationAnnouncer> recitationAnnouncerProvider;

} // namespace mirvale
