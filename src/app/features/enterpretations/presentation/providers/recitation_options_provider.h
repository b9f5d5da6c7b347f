#pragma once

#include "core/container/holder_base.h"
#include "core/container/provider.h"
#include "core/services/recitation_cache.h"

#include <QCoro/QCoroTask>
#include <QQmlEngine>
#include <QStringList>

namespace mirvale {

class Container;

// How the recitation goes on: continuous play, repeats, the pause between repeats and the speed. Each
// choice is kept in the settings store as an exact integer; a stored value that is not one of the
// choices counts as absent, so a damaged file falls back to the single-range default.
class RecitationOptions : public HolderBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(RecitationSettings)
    QML_SINGLETON
    Q_PROPERTY(bool continuous READ continuous WRITE setContinuous NOTIFY changed FINAL)
    Q_PROPERTY(int verseRepeatIndex READ verseRepeatIndex WRITE setVerseRepeatIndex NOTIFY changed FINAL)
    Q_PROPERTY(int rangeRepeatIndex READ rangeRepeatIndex WRITE setRangeRepeatIndex NOTIFY changed FINAL)
    Q_PROPERTY(int pauseIndex READ pauseIndex WRITE setPauseIndex NOTIFY changed FINAL)
    Q_PROPERTY(int speedIndex READ speedIndex WRITE setSpeedIndex NOTIFY changed FINAL)
    Q_PROPERTY(int cacheLimitIndex READ cacheLimitIndex WRITE setCacheLimitIndex NOTIFY changed FINAL)
    Q_PROPERTY(QStringList repeatLabels READ repeatLabels CONSTANT FINAL)
    Q_PROPERTY(QStringList pauseLabels READ pauseLabels CONSTANT FINAL)
    Q_PROPERTY(QStringList speedLabels READ speedLabels CONSTANT FINAL)
    Q_PROPERTY(QStringList cacheLimitLabels READ cacheLimitLabels CONSTANT FINAL)
public:
    static constexpr const char *kContinuousKey = "recitation_continuous";
    static constexpr const char *kVerseRepeatKey = "recitation_verse_repeat";
    static constexpr const char *kRangeRepeatKey = "recitation_range_repeat";
    static constexpr const char *kPauseKey = "recitation_pause_ms";
    static constexpr const char *kSpeedKey = "recitation_speed_percent";
    static constexpr const char *kCacheLimitKey = "recitation_cache_limit_mb";
    // 0 stands for "without end".
    static constexpr int kRepeats[] = {1, 2, 3, 5, 10, 0};
    static constexpr int kPausesMs[] = {0, 500, 1000, 2000, 3000};
    static constexpr int kSpeedsPercent[] = {75, 100, 125, 150, 200};
    static constexpr int kCacheLimitsMb[] = {100, 250, 500, 1000, 2000};
    static constexpr qint64 kDefaultCacheLimitMb = RecitationCache::kDefaultLimitMb;

    explicit RecitationOptions(Container &container);
    // QML reads the container's one instance: `RecitationSettings.…`.
    static RecitationOptions *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] bool continuous() const { return m_continuous; }
    [[nodiscard]] int verseRepeatIndex() const { return m_verseRepeat; }
    [[nodiscard]] int rangeRepeatIndex() const { return m_rangeRepeat; }
    [[nodiscard]] int pauseIndex() const { return m_pause; }
    [[nodiscard]] int speedIndex() const { return m_speed; }
    [[nodiscard]] int cacheLimitIndex() const { return m_cacheLimit; }

    // How often each verse and the range are recited; 0 without end.
    [[nodiscard]] int verseRepeats() const { return kRepeats[m_verseRepeat]; }
    [[nodiscard]] int rangeRepeats() const { return kRepeats[m_rangeRepeat]; }
    [[nodiscard]] int pauseMs() const { return kPausesMs[m_pause]; }
    [[nodiscard]] double speed() const { return kSpeedsPercent[m_speed] / 100.0; }
    // The size limit of the kept verse files, in bytes.
    [[nodiscard]] qint64 cacheLimitBytes() const { return qint64(kCacheLimitsMb[m_cacheLimit]) * 1024 * 1024; }

    void setContinuous(bool on);
    void setVerseRepeatIndex(int index);
    void setRangeRepeatIndex(int index);
    void setPauseIndex(int index);
    void setSpeedIndex(int index);
    void setCacheLimitIndex(int index);
    // The options panel's rows by name: "verseRepeat", "rangeRepeat", "pause", "speed".
    Q_INVOKABLE void choose(const QString &row, int index);

    [[nodiscard]] static QStringList repeatLabels();
    [[nodiscard]] static QStringList pauseLabels();
    [[nodiscard]] static QStringList speedLabels();
    [[nodiscard]] static QStringList cacheLimitLabels();

signals:
    void changed();

private:
    void load();
    // Stores value under key unless index is out of range; true when something changed.
    bool choose(int &slot, int index, int count, const char *key, int value);
    void save(const char *key, qint64 value);

    Container &m_container;
    bool m_continuous = false;
    int m_verseRepeat = 0;
    int m_rangeRepeat = 0;
    int m_pause = 0;
    int m_speed = 1;
    int m_cacheLimit = 2;
};

extern const Provider<RecitationOptions> recitationOptionsProvider;

} // namespace mirvale
