/*
 * Holds the script choice and converts shown text to match it. The constructor reads the stored
 * choice and hands the resulting display to the localization service. Later changes run from
 * select through setChoice to apply, which updates the state in memory before the write to storage
 * is awaited. The text and html methods share one lookup routine but keep separate caches, which
 * hold results for the current display only.
 */
#include "features/settings/presentation/providers/script_provider.h"

#include "core/container/container.h"
#include "core/container/fire_and_forget.h"
#include "core/container/qml_singleton.h"
#include "core/services/localization.h"
#include "core/services/storage_service.h"

namespace mirvale {

const Provider<ScriptNotifier> scriptProvider{"scriptProvider",
                                              [](Container &c) { return std::make_unique<ScriptNotifier>(c); }};

namespace {
QString storageKey() { return QString::fromLatin1(ScriptNotifier::kStorageKey); }
// Past this many texts the cache starts again: a reader's session stays far below it.
constexpr qsizetype kCacheLimit = 20000;

// The key is the source alone, so one cache must never mix displays, or plain text with HTML.
QString cached(QHash<QString, QString> &cache, const QString &source, ChineseDisplay display, bool html)
{
    // The source is already simplified, so it is returned as it is and takes no room in the cache.
    if (display == ChineseDisplay::Simplified)
        return source;
    if (const auto it = cache.constFind(source); it != cache.constEnd())
        return *it;
    if (cache.size() >= kCacheLimit)
        cache.clear();
    QString converted = html ? ChineseScript::convertHtml(source, display) : ChineseScript::convert(source, display);
    cache.insert(source, converted);
    return converted;
}
} // namespace

ScriptNotifier::ScriptNotifier(Container &container, ChineseDisplay systemDisplay)
    : m_container(container)
    , m_systemDisplay(systemDisplay)
{
    // The store was opened by the loader before any view exists, so its answer is at hand.
    const std::optional<QString> stored = m_container.read(storageServiceProvider).readText(storageKey());
    const std::optional<ScriptChoice> choice = stored ? scriptChoiceFromText(*stored) : std::nullopt;
    if (stored && !choice)
        qCWarning(lcSettings).noquote() << QString::fromUtf8(
                                               "Setting %1 holds \"%2\", not a script; following the system.")
                                               .arg(storageKey(), stored->left(40));
    // A missing and an unknown setting both end as System; the stored text is not rewritten here.
    m_choice = choice.value_or(ScriptChoice::System);
    m_display = displayFor(m_choice, m_systemDisplay);
    m_container.read(localizationProvider).setDisplay(m_display);
    qCDebug(lcSettings).noquote() << QStringLiteral("Chinese shown as %1, %2")
                                         .arg(languageTag(),
                                              m_choice == ScriptChoice::System ? QStringLiteral("the system's")
                                                                               : QStringLiteral("the reader's choice"));
}

void ScriptNotifier::apply(ScriptChoice choice)
{
    const ChineseDisplay display = displayFor(choice, m_systemDisplay);
    // Both are compared because either can change alone: on a Taiwan system, going from System to
    // Taiwan keeps the display and the caches, yet the choice property still has to notify.
    if (choice == m_choice && display == m_display)
        return;
    m_choice = choice;
    // This comes before the signal, so that bindings reading again find the new display and no
    // text converted for the old one.
    if (display != m_display) {
        m_display = display;
        m_texts.clear();
        m_html.clear();
        m_container.read(localizationProvider).setDisplay(display);
    }
    emit stateChanged();
}

void ScriptNotifier::select(int choice)
{
    // QML passes a plain int, so values outside 0 to 3 are dropped before the cast.
    if (choice < int(ScriptChoice::System) || choice > int(ScriptChoice::HongKong))
        return;
    fireAndForget(setChoice(ScriptChoice(choice)), QString::fromLatin1("Saving the script"));
}

QCoro::Task<> ScriptNotifier::setChoice(ScriptChoice choice)
{
    // Applied first, so the views need not wait for storage; a failed write does not undo the
    // choice.
    apply(choice);
    co_await m_container.read(storageServiceProvider).write(storageKey(), scriptChoiceText(choice));
}

QString ScriptNotifier::text(const QString &simplified) { return cached(m_texts, simplified, m_display, false); }

QString ScriptNotifier::html(const QString &simplified) { return cached(m_html, simplified, m_display, true); }

ScriptNotifier *ScriptNotifier::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return qmlSingleton(qmlEngine, scriptProvider);
}

} // namespace mirvale
