/*
 * Runs a list of named start-up checks and logs a warning for each one that throws, without
 * stopping the rest. The default entries store nothing: they ask whether the platform offers a
 * documents folder, a clipboard, a configuration folder and a platform integration, and throw when
 * it does not. The application object has to exist before the list is run, since two of the checks
 * query it.
 */
#include "plugin_registrant.h"
#include "core/diagnostics/log_categories.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>

#include <QDebug>
#include <exception>
#include <stdexcept>

namespace mirvale {

void registerPlugins(const std::vector<PluginRegistration> &registrations)
{
    for (const PluginRegistration &r : registrations) {
        try {
            // An empty std::function throws std::bad_function_call here, so the first handler
            // reports it like any other failure.
            r.registerPlugin();
        } catch (const std::exception &e) {
            qCWarning(lcApp).noquote() << QStringLiteral("The %1 plug-in could not be registered: %2. "
                                                         "The application may not work as expected.")
                                              .arg(r.name, QString::fromUtf8(e.what()));
        } catch (...) {
            // Takes thrown values not derived from std::exception; they have no what(), so the
            // message gives no reason.
            qCWarning(lcApp).noquote() << QStringLiteral("The %1 plug-in could not be registered. "
                                                         "The application may not work as expected.")
                                              .arg(r.name);
        }
    }
}

std::vector<PluginRegistration> defaultPluginRegistrations()
{
    // Building the list runs no check; each lambda waits for registerPlugins.
    return {
        {QStringLiteral("documents folder"),
         [] {
             if (QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).isEmpty())
                 throw std::runtime_error("the platform names no documents folder");
         }},
        {QStringLiteral("share"),
         [] {
             if (!QGuiApplication::clipboard())
                 throw std::runtime_error("no clipboard");
         }},
        {QStringLiteral("preferences"),
         [] {
             if (QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).isEmpty())
                 throw std::runtime_error("the platform names no configuration folder");
         }},
        {QStringLiteral("URL opener"),
         [] {
             // Links are handed to the system through the application's platform integration.
             if (!qGuiApp || QGuiApplication::platformName().isEmpty())
                 throw std::runtime_error("no platform to hand links to");
         }},
    };
}

} // namespace mirvale
