/*
 * Holds the table of shortcuts and gives it to QML in two forms: sequences returns the raw key
 * strings of one action for binding, entries returns display rows with native key names and
 * translated descriptions. Both read the same static list. The container is needed only for the
 * translations, so key lookup works without it.
 */
#include "core/presentation/components/keyboard_shortcuts.h"

#include "core/container/container.h"
#include "core/services/localization.h"

#include <QKeySequence>

namespace mirvale {

KeyboardShortcuts::KeyboardShortcuts(Container *container, QObject *parent)
    : QObject(parent)
    , m_container(container)
{
}

// The container may still be null here, so the engine is kept as well for entries to look it up
// later.
KeyboardShortcuts *KeyboardShortcuts::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    // Made while the frame is prepared, before the engine has its container: it is looked up when
    // the texts are asked for.
    auto *shortcuts = new KeyboardShortcuts(Container::of(qmlEngine));
    shortcuts->m_engine = qmlEngine;
    return shortcuts;
}

// Built once, on first use; its order is the order of the rows in entries. The action names are
// what sequences matches, case included, and those from lineUp to bottom are also the ones
// PageScroll::target understands, so a renamed action must be renamed there and in the views too.
const QList<KeyboardShortcuts::Entry> &KeyboardShortcuts::all()
{
    // Space stays with the recitation.
    static const QList<Entry> entries{
        {"search", {QStringLiteral("Ctrl+F")}, "shortcut_search"},
        {"escape", {QStringLiteral("Esc")}, "shortcut_escape"},
        {"goto", {QStringLiteral("Ctrl+G")}, "shortcut_goto"},
        {"back", {QStringLiteral("Alt+Left")}, "shortcut_back"},
        {"lineUp", {QStringLiteral("Up")}, "shortcut_line_up"},
        {"lineDown", {QStringLiteral("Down")}, "shortcut_line_down"},
        {"pageUp", {QStringLiteral("PgUp")}, "shortcut_page_up"},
        {"pageDown", {QStringLiteral("PgDown")}, "shortcut_page_down"},
        {"top", {QStringLiteral("Home")}, "shortcut_top"},
        {"bottom", {QStringLiteral("End")}, "shortcut_bottom"},
        {"next", {QStringLiteral("Ctrl+Right")}, "shortcut_next"},
        {"previous", {QStringLiteral("Ctrl+Left")}, "shortcut_previous"},
        {"bookmark", {QStringLiteral("Ctrl+D")}, "shortcut_bookmark"},
        {"note", {QStringLiteral("Ctrl+N")}, "shortcut_note"},
        {"copy", {QStringLiteral("Ctrl+C")}, "shortcut_copy"},
        {"highlight", {QStringLiteral("Ctrl+H")}, "shortcut_highlight"},
        {"bigger", {QStringLiteral("Ctrl+="), QStringLiteral("Ctrl++")}, "shortcut_bigger"},
        {"smaller", {QStringLiteral("Ctrl+-")}, "shortcut_smaller"},
        {"resetSize", {QStringLiteral("Ctrl+0")}, "shortcut_reset"},
        {"help", {QStringLiteral("F1"), QStringLiteral("Ctrl+/")}, "shortcut_help"},
    };
    return entries;
}

QVariantList KeyboardShortcuts::sequences(const QString &action)
{
    // The first match wins, so an action with several key sequences holds them in one entry rather
    // than in two.
    for (const Entry &entry : all()) {
        if (action != QLatin1String(entry.action))
            continue;
        QVariantList list;
        for (const QString &sequence : entry.sequences)
            list.append(sequence);
        return list;
    }
    return {};
}

QVariantList KeyboardShortcuts::entries() const
{
    QVariantList list;
    for (const Entry &entry : all()) {
        QStringList shown;
        // The stored strings are portable key names; NativeText turns them into the platform's own
        // form for reading only. Help, for example, is shown as "F1 / Ctrl+/" on Windows.
        for (const QString &sequence : entry.sequences)
            shown << QKeySequence(sequence).toString(QKeySequence::NativeText);
        const QString key = QString::fromLatin1(entry.descriptionKey);
        // The looked-up container is not stored, so each read tries again while m_container is
        // null. Until one is found the translation key itself stands as the description.
        Container *container = m_container ? m_container : Container::of(m_engine.data());
        list.append(QVariantMap{
            {QStringLiteral("action"), QString::fromLatin1(entry.action)},
            {QStringLiteral("keys"), shown.join(QStringLiteral(" / "))},
            {QStringLiteral("description"), container ? container->read(localizationProvider).translate(key) : key},
        });
    }
    return list;
}

} // namespace mirvale
