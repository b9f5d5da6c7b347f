#pragma once

#include <QByteArray>
#include <QString>

namespace mirvale {

// The program's assets: files under "assets/" in the data folder beside the program.
class AssetBundle
{
public:
    // The data folder holding "assets/". Set by the host; otherwise MIRVALE_DATA_DIR or the build tree's.
    static void setDataFolder(const QString &folder);
    [[nodiscard]] static QString dataFolder();

    // Absolute path of an asset named like "assets/translations/zh.json".
    [[nodiscard]] static QString path(const QString &assetName);
    // All bytes of an asset; throws when it cannot be read.
    [[nodiscard]] static QByteArray load(const QString &assetName);
};

} // namespace mirvale
