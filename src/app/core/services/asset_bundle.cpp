/*
 * Resolves asset names against one process-wide data folder and reads the files whole. The folder
 * is worked out anew on each call, so a later setDataFolder() applies from the next load on.
 */
#include "core/services/asset_bundle.h"

#include "build_settings_values.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace mirvale {

namespace {
QString &configuredFolder()
{
    static QString folder;
    return folder;
}
} // namespace

void AssetBundle::setDataFolder(const QString &folder) { configuredFolder() = folder; }

QString AssetBundle::dataFolder()
{
    // An empty folder counts as not set: setDataFolder(QString()) brings back the environment
    // variable, then the built-in folder.
    if (!configuredFolder().isEmpty())
        return configuredFolder();
    const QString fromEnv = qEnvironmentVariable("MIRVALE_DATA_DIR");
    return fromEnv.isEmpty() ? QString::fromUtf8(build::dataDir) : fromEnv;
}

QString AssetBundle::path(const QString &assetName) { return QDir(dataFolder()).filePath(assetName); }

QByteArray AssetBundle::load(const QString &assetName)
{
    QFile file(path(assetName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("cannot read asset %1: %2").arg(assetName, file.errorString()).toStdString());
    return file.readAll();
}

} // namespace mirvale
