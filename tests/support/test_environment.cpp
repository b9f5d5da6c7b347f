#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

TestEnvironment::TestEnvironment()
{
    qputenv("HOME", m_dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (m_dir.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (m_dir.path() + "/cache").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (m_dir.path() + "/Documents").toUtf8());
    qputenv("TMPDIR", (m_dir.path() + "/tmp").toUtf8());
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
