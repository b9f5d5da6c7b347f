/*
 * Finds out whether Qt's QML file dialog can open and offers the answer to QML as a constant. The
 * engine obtains the singleton through create(), which passes its import paths to moduleLoads();
 * that search reads the module's qmldir and tries to load the plugins it names. The result is
 * stored at construction and not checked again.
 */
#include "core/platform/quick_file_dialog.h"
#include "core/diagnostics/log_categories.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLoggingCategory>

namespace mirvale {

QuickFileDialog::QuickFileDialog(bool usable, QObject *parent)
    : QObject(parent)
    , m_usable(usable)
{
}

QuickFileDialog *QuickFileDialog::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    const bool usable = qmlEngine && moduleLoads(qmlEngine->importPathList(), QString::fromLatin1(kFolderModelModule));
    if (!usable)
        qCWarning(lcFileDialog,
                  "Qt.labs.folderlistmodel cannot be loaded, so the QML file dialog cannot open; "
                  "bookmark export and import are hidden");
    return new QuickFileDialog(usable);
}

bool QuickFileDialog::moduleLoads(const QStringList &importPaths, const QString &modulePath)
{
    for (const QString &importPath : importPaths) {
        // QFile knows resources by a leading colon, so only "qrc" is cut: "qrc:/qt/qml" becomes
        // ":/qt/qml".
        const QDir folder(importPath.startsWith(QLatin1String("qrc:")) ? importPath.mid(3) : importPath);
        QFile qmldir(folder.filePath(modulePath + QStringLiteral("/qmldir")));
        if (!qmldir.open(QIODevice::ReadOnly))
            continue;
        // A module's qmldir among the resources came with its plugin, which is then loaded already
        // (a second engine in the process finds it there once the first one has imported it).
        if (folder.path().startsWith(QLatin1Char(':')))
            return true;
        while (!qmldir.atEnd()) {
            const QStringList words = QString::fromUtf8(qmldir.readLine(4096)).simplified().split(QLatin1Char(' '));
            const qsizetype at = words.indexOf(QStringLiteral("plugin"));
            // Accepts "plugin name" (index 0) and "optional plugin name" (index 1). The word
            // further along, or with no name after it, is not a plugin entry.
            if (at < 0 || at + 1 >= words.size() || (at == 1 && words.first() != QLatin1String("optional")) || at > 1)
                continue;
            // The qmldir gives a bare name; QLibrary tries the platform's prefix and suffix with
            // it.
            QLibrary plugin(folder.filePath(modulePath + QLatin1Char('/') + words.at(at + 1)));
            if (!plugin.load()) {
                qCWarning(lcFileDialog).noquote() << plugin.errorString();
                return false;
            }
        }
        // The first qmldir that opens decides, even if it names no plugin; later import paths are
        // not tried.
        return true;
    }
    return false;
}

} // namespace mirvale
