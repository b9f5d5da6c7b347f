/*
 * Points the environment variables for home, config, data, cache, documents and temp at folders
 * under one temporary directory. The path getters ask QStandardPaths afterwards, so they follow
 * those variables, and an instance must exist before anything looks up a path. The static helpers
 * choose an output folder and save images there.
 */
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

TestEnvironment::TestEnvironment()
{
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (m_dir.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (m_dir.path() + "/cache").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (m_dir.path() + "/Documents").toUtf8());
    qputenv("TMPDIR", (m_dir.path() + "/tmp").toUtf8());
    // Naming a folder in TMPDIR does not create it.
    QDir(m_dir.path()).mkpath("tmp");
}

QString TestEnvironment::documents() const
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString TestEnvironment::settingsFile() const
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath("settings.json");
}

QString TestEnvironment::outputDir()
{
    QString dir = qEnvironmentVariable("MIRVALE_TEST_OUTPUT");
    if (dir.isEmpty())
        dir = QDir::temp().filePath("mirvale-test-output");
    QDir().mkpath(dir);
    return dir;
}

QString TestEnvironment::saveImage(const QImage &image, const QString &name)
{
    const QString path = outputDir() + QLatin1Char('/') + name;
    // `name` may hold subfolders, which must exist before saving.
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path))
        return {};
    qInfo().noquote() << "saved" << path;
    return path;
}
