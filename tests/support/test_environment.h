#pragma once

#include <QString>
#include <QTemporaryDir>

class QImage;

// A private home for one test: HOME and the XDG folders point into a temporary directory, so the
// documents, config and temp folders of the program never touch the real ones.
class TestEnvironment
{
public:
    TestEnvironment();
    [[nodiscard]] QString home() const { return m_dir.path(); }
    [[nodiscard]] QString documents() const;
    [[nodiscard]] QString settingsFile() const;
    // Where tests leave screenshots and other artefacts for a person to look at.
    [[nodiscard]] static QString outputDir();
    // The image saved there under `name`: its path, or empty where it could not be written.
    [[nodiscard]] static QString saveImage(const QImage &image, const QString &name);

private:
    QTemporaryDir m_dir;
};
