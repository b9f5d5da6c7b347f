/*
 * Keeps the reading text multiplier, restores it from storage and saves each new choice.
 * selectIndex and step both end in setFontSize, which changes the value and signals before it
 * writes. A stored value is accepted only if it equals an option exactly, which works because the
 * multiplier is saved as text that reads back as the same double.
 */
#include "features/settings/presentation/providers/font_size_provider.h"

#include "core/container/container.h"
#include "core/container/qml_singleton.h"
#include "core/container/fire_and_forget.h"
#include "core/services/storage_service.h"
#include "core/utils/invocation.h"
#include "features/settings/data/models/font_size_settings.h"

#include <algorithm>

namespace mirvale {

const Provider<FontSizeNotifier> fontSizeProvider{"fontSizeProvider",
                                                  [](Container &c) { return std::make_unique<FontSizeNotifier>(c); }};

namespace {
QString storageKey() { return QString::fromLatin1(FontSizeNotifier::kStorageKey); }

// The stored multiplier when it is one of the options; anything else (absent, not a text, not a number,
// a number no option has, NaN, infinities) is nothing, so a damaged file cannot size the text absurdly.
std::optional<double> storedMultiplier(const StorageService &storage)
{
    const std::optional<QString> text = storage.readText(storageKey());
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->toDouble(&ok);
    if (!ok || FontSizeSettings::getIndexFromMultiplier(value) < 0) {
        // The text can be of any length, so at most its first 40 characters go into the log.
        qCWarning(lcSettings).noquote() << QString::fromUtf8(
                                               "Setting %1 holds \"%2\", not one of the text sizes; using the default.")
                                               .arg(storageKey(), text->left(40));
        return std::nullopt;
    }
    return value;
}
} // namespace

FontSizeNotifier::FontSizeNotifier(Container &container)
    : m_container(container)
    , m_multiplier(kDefaultFontSize.multiplier)
{
    // loadFontSize awaits nothing and a QCoro task starts at once, so the stored size is already
    // in place when the constructor returns.
    fireAndForget(loadFontSize(), QString::fromLatin1("Loading the font size"));
}

int FontSizeNotifier::sliderPosition() const
{
    const int index = FontSizeSettings::getIndexFromMultiplier(m_multiplier);
    // Only a multiplier passed straight to setFontSize can match no option. The slider then stands
    // at index 3, the entry for 1.2, while highlightedIndex gives -1.
    return index < 0 ? 3 : index;
}

int FontSizeNotifier::highlightedIndex() const { return FontSizeSettings::getIndexFromMultiplier(m_multiplier); }

QStringList FontSizeNotifier::labels()
{
    QStringList labels;
    for (const FontSizeSettings &option : kFontSizeOptions)
        labels << QString::fromLatin1(option.label);
    return labels;
}

void FontSizeNotifier::setMultiplier(double multiplier)
{
    // Without this test, choosing the present size again would make every bound view update for
    // nothing.
    if (multiplier == m_multiplier)
        return;
    m_multiplier = multiplier;
    emit stateChanged();
}

QCoro::Task<> FontSizeNotifier::loadFontSize()
{
    // The store was opened by the loader before any view exists, so its answer is at hand.
    if (const std::optional<double> stored = storedMultiplier(m_container.read(storageServiceProvider)))
        setMultiplier(*stored);
    // With no co_await in the body, this co_return is what makes the function a coroutine.
    co_return;
}

void FontSizeNotifier::selectIndex(int index)
{
    fireAndForget(setFontSizeByIndex(index), QString::fromLatin1("Saving the font size"));
}

int FontSizeNotifier::steppedIndex(int highlightedIndex, int delta)
{
    // The index of 1.0 in the options, which is 2.
    const int normal = FontSizeSettings::getIndexFromMultiplier(kDefaultFontSize.multiplier);
    const int from = highlightedIndex < 0 ? normal : highlightedIndex;
    // From no match (-1), a delta of 1 gives 2 + 1 = 3; from the last index 4 it gives 5, which is
    // held at 4.
    return std::clamp(from + delta, 0, int(kFontSizeOptions.size()) - 1);
}

void FontSizeNotifier::step(int delta)
{
    const int to = steppedIndex(highlightedIndex(), delta);
    // At either end the clamped index equals the present one, so a further key press saves
    // nothing.
    if (to != highlightedIndex())
        selectIndex(to);
}

QCoro::Task<> FontSizeNotifier::setFontSizeByIndex(int index)
{
    // An index outside the options is not ignored: it selects and saves the normal size.
    const FontSizeSettings option =
        index < 0 || index >= int(kFontSizeOptions.size()) ? kDefaultFontSize : kFontSizeOptions[index];
    co_await setFontSize(option.multiplier);
}

QCoro::Task<> FontSizeNotifier::setFontSize(double multiplier)
{
    setMultiplier(multiplier);
    // Any multiplier is written, but one that no option has is refused by storedMultiplier at the
    // next start, and the default is used.
    co_await m_container.read(storageServiceProvider).write(storageKey(), FontSizeSettings::decimalText(multiplier));
}

QString FontSizeNotifier::invocation() { return invocationText(); }

FontSizeNotifier *FontSizeNotifier::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return qmlSingleton(qmlEngine, fontSizeProvider);
}

} // namespace mirvale
