/*
 * Holds the recitation choices as indexes into fixed tables, while the settings store keeps the
 * chosen values themselves. load() turns stored values back into indexes at construction; each
 * index setter goes through the private choose(), which updates the index, announces it and starts
 * the write without waiting for it. The label lists are built from the same tables in the same
 * order, so a label's index is also the index to set. The recitation cache is created here too,
 * and asks for its size limit through a callback.
 */
#include "features/enterpretations/presentation/providers/recitation_options_provider.h"

#include "core/container/container.h"
#include "core/container/qml_singleton.h"
#include "core/container/fire_and_forget.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/recitation_cache.h"
#include "core/services/storage_service.h"

#include <iterator>

namespace mirvale {

const Provider<RecitationOptions> recitationOptionsProvider{
    "recitationOptionsProvider", [](Container &c) { return std::make_unique<RecitationOptions>(c); }};

// The cache's recipe: its size limit is the reader's choice here.
const Provider<RecitationCache> recitationCacheProvider{
    "recitationCacheProvider", [](Container &c) {
        // The limit is passed as a function, so the cache gets the choice in force at the time it
        // asks, not the one at its creation. Both callbacks hold the container by reference and
        // must not run after it is gone.
        auto cache = std::make_unique<RecitationCache>(
            QString(), [&c] { return c.read(recitationOptionsProvider).cacheLimitBytes(); });
        cache->setDiskFullReport([&c] {
            c.read(contextServiceProvider)
                .showToast(c.read(localizationProvider).translate(QStringLiteral("Recitation_disk_full")));
        });
        return cache;
    }};

namespace {
// The index of value among the choices, or fallback when it is none of them.
template<std::size_t N>
int indexOf(const int (&choices)[N], std::optional<qint64> value, int fallback)
{
    // A missing value is normal and falls back silently; only a present value outside the table is
    // logged.
    if (!value)
        return fallback;
    for (std::size_t i = 0; i < N; ++i)
        if (choices[i] == *value)
            return int(i);
    qCWarning(lcSettings).noquote() << QString::fromUtf8("A recitation setting holds %1, not one of its choices; "
                                                         "using the default.")
                                           .arg(*value);
    return fallback;
}
} // namespace

RecitationOptions::RecitationOptions(Container &container)
    : m_container(container)
{
    load();
}

void RecitationOptions::load()
{
    // The store was opened by the loader before any view exists, so its answer is at hand.
    const StorageService &storage = m_container.read(storageServiceProvider);
    const auto read = [&storage](const char *key) { return storage.readInt(QString::fromLatin1(key)); };
    const std::optional<qint64> continuous = read(kContinuousKey);
    // Only a stored 1 turns continuous play on; a missing value or any other number leaves it off.
    m_continuous = continuous == 1;
    // A stored 0 is a real choice here, index 5 for "without end", and differs from a missing
    // value, which gives index 0, one recitation.
    m_verseRepeat = indexOf(kRepeats, read(kVerseRepeatKey), 0);
    m_rangeRepeat = indexOf(kRepeats, read(kRangeRepeatKey), 0);
    m_pause = indexOf(kPausesMs, read(kPauseKey), 0);
    // The fallbacks are indexes, not values: 1 is 100 percent here and 2 is 500 MB below. They
    // match the members' initial values in the header.
    m_speed = indexOf(kSpeedsPercent, read(kSpeedKey), 1);
    m_cacheLimit = indexOf(kCacheLimitsMb, read(kCacheLimitKey), 2);
}

void RecitationOptions::save(const char *key, qint64 value)
{
    fireAndForget(m_container.read(storageServiceProvider).write(QString::fromLatin1(key), value),
                  QStringLiteral("Saving a recitation setting"));
}

bool RecitationOptions::choose(int &slot, int index, int count, const char *key, int value)
{
    // Choosing the current index again neither signals nor writes.
    if (index < 0 || index >= count || index == slot)
        return false;
    // The slot is set before the signal, so that listeners reading the property get the new value.
    slot = index;
    emit changed();
    save(key, value);
    return true;
}

void RecitationOptions::setContinuous(bool on)
{
    if (on == m_continuous)
        return;
    m_continuous = on;
    emit changed();
    save(kContinuousKey, on ? 1 : 0);
}

void RecitationOptions::setVerseRepeatIndex(int index)
{
    const int count = int(std::size(kRepeats));
    // The argument is evaluated before choose() can reject the index, so the table must not be
    // read out of range here. The 0 passed for a bad index is never stored. Index 3, for example,
    // stores 5.
    choose(m_verseRepeat, index, count, kVerseRepeatKey, index >= 0 && index < count ? kRepeats[index] : 0);
}

void RecitationOptions::setRangeRepeatIndex(int index)
{
    const int count = int(std::size(kRepeats));
    choose(m_rangeRepeat, index, count, kRangeRepeatKey, index >= 0 && index < count ? kRepeats[index] : 0);
}

void RecitationOptions::setPauseIndex(int index)
{
    const int count = int(std::size(kPausesMs));
    choose(m_pause, index, count, kPauseKey, index >= 0 && index < count ? kPausesMs[index] : 0);
}

void RecitationOptions::setSpeedIndex(int index)
{
    const int count = int(std::size(kSpeedsPercent));
    choose(m_speed, index, count, kSpeedKey, index >= 0 && index < count ? kSpeedsPercent[index] : 0);
}

void RecitationOptions::setCacheLimitIndex(int index)
{
    const int count = int(std::size(kCacheLimitsMb));
    choose(m_cacheLimit, index, count, kCacheLimitKey, index >= 0 && index < count ? kCacheLimitsMb[index] : 0);
}

// Each row goes through its setter, which checks the index. Other names do nothing; the cache
// limit is set only through its own property.
void RecitationOptions::choose(const QString &row, int index)
{
    if (row == QLatin1String("verseRepeat"))
        setVerseRepeatIndex(index);
    else if (row == QLatin1String("rangeRepeat"))
        setRangeRepeatIndex(index);
    else if (row == QLatin1String("pause"))
        setPauseIndex(index);
    else if (row == QLatin1String("speed"))
        setSpeedIndex(index);
}

QStringList RecitationOptions::repeatLabels()
{
    QStringList labels;
    for (int n : kRepeats)
        labels << (n == 0 ? QStringLiteral("∞") : QStringLiteral("×%1").arg(n));
    return labels;
}

QStringList RecitationOptions::pauseLabels()
{
    QStringList labels;
    // Dividing by 1000.0 keeps the fraction: 500 gives "0.5s" and 2000 gives "2s".
    for (int ms : kPausesMs)
        labels << QStringLiteral("%1s").arg(ms / 1000.0);
    return labels;
}

QStringList RecitationOptions::speedLabels()
{
    QStringList labels;
    for (int percent : kSpeedsPercent)
        labels << QStringLiteral("%1×").arg(percent / 100.0);
    return labels;
}

QStringList RecitationOptions::cacheLimitLabels()
{
    QStringList labels;
    // The labels count 1000 MB as 1 GB, so 2000 reads "2 GB", while cacheLimitBytes() multiplies
    // by 1024 twice. The division is whole, so a choice such as 1500 would read "1 GB".
    for (int mb : kCacheLimitsMb)
        labels << (mb < 1000 ? QStringLiteral("%1 MB").arg(mb) : QStringLiteral("%1 GB").arg(mb / 1000));
    return labels;
}

RecitationOptions *RecitationOptions::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return qmlSingleton(qmlEngine, recitationOptionsProvider);
}

} // namespace mirvale
