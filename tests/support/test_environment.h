#pragma once

#include <QString>
#include <QTemporaryDir>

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

private:
    QTemporaryDir m_dir;
};
