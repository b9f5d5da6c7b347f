/*
 * Keeps the page colour mode and the dark and high-contrast flags worked out from it. The
 * constructor and apply derive the flags in the same way, asking the system callbacks only when
 * the mode is System. A new mode goes through apply and is then stored, while refreshSystem
 * applies the current mode again and stores nothing.
 */
#include "features/settings/presentation/providers/theme_mode_provider.h"

#include "core/container/container.h"
#include "core/container/qml_singleton.h"
#include "core/container/fire_and_forget.h"
#include "core/services/storage_service.h"

namespace mirvale {

const Provider<ThemeModeNotifier> themeModeProvider{
    "themeModeProvider", [](Container &c) { return std::make_unique<ThemeModeNotifier>(c); }};

namespace {
QString storageKey() { return QString::fromLatin1(ThemeModeNotifier::kStorageKey); }
} // namespace

ThemeModeNotifier::ThemeModeNotifier(Container &container, SystemScheme systemScheme, SystemScheme systemContrast)
    : m_container(container)
    , m_systemScheme(std::move(systemScheme))
    , m_systemContrast(std::move(systemContrast))
{
    // The store was opened by the loader before any view exists, so its answer is at hand.
    const std::optional<QString> stored = m_container.read(storageServiceProvider).readText(storageKey());
    std::optional<ThemeMode> mode = stored ? themeModeFromText(*stored) : std::nullopt;
    if (stored && !mode)
        qCWarning(lcSettings).noquote() << QString::fromUtf8(
                                               "Setting %1 holds \"%2\", not a page colour; using the light page.")
                                               .arg(storageKey(), stored->left(40));
    m_mode = mode.value_or(ThemeMode::Light);
    // Needs m_mode to be set already; a fixed mode passes nullopt in place of a system answer.
    m_dark = isDarkFor(m_mode, m_mode == ThemeMode::System ? m_systemScheme() : std::nullopt);
    m_highContrast = isHighContrastFor(m_mode, m_mode == ThemeMode::System ? m_systemContrast() : std::nullopt);
}

void ThemeModeNotifier::apply(ThemeMode mode)
{
    const bool dark = isDarkFor(mode, mode == ThemeMode::System ? m_systemScheme() : std::nullopt);
    const bool highContrast = isHighContrastFor(mode, mode == ThemeMode::System ? m_systemContrast() : std::nullopt);
    // The flags are compared too: when System stays chosen but the system turns dark, the mode is
    // equal and the signal must still go out.
    if (mode == m_mode && dark == m_dark && highContrast == m_highContrast)
        return;
    m_mode = mode;
    m_dark = dark;
    m_highContrast = highContrast;
    emit stateChanged();
}

void ThemeModeNotifier::refreshSystem() { apply(m_mode); }

void ThemeModeNotifier::select(int mode)
{
    // Takes Light as the lowest value and HighContrast as the highest; a mode added outside them
    // would be ignored here.
    if (mode < int(ThemeMode::Light) || mode > int(ThemeMode::HighContrast))
        return;
    fireAndForget(setMode(ThemeMode(mode)), QString::fromLatin1("Saving the page colours"));
}

QCoro::Task<> ThemeModeNotifier::setMode(ThemeMode mode)
{
    // The views change before the write is awaited, and the mode stays in memory even if the write
    // fails.
    apply(mode);
    co_await m_container.read(storageServiceProvider).write(storageKey(), themeModeText(mode));
}

ThemeModeNotifier *ThemeModeNotifier::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return qmlSingleton(qmlEngine, themeModeProvider);
}

} // namespace mirvale
