/*
 * Checks the file, loads it and looks up both entries, stopping at the first failure with a
 * message for errorString().
 */
#include "app_library.h"

#include <QDir>
#include <QFileInfo>

namespace mirvale::host {

bool AppLibrary::load(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("the application library \"%1\" is missing").arg(shown);
        return false;
    }
    m_library.setFileName(path);
    if (!m_library.load()) {
        m_error = QStringLiteral("the application library \"%1\" could not be loaded: %2")
                      .arg(shown, m_library.errorString());
        return false;
    }
    // resolve() returns an untyped function pointer, so the casts hold only while these types
    // match the library's exported signatures.
    m_start = reinterpret_cast<AppStartEntry>(m_library.resolve(kAppStartEntryName));
    m_stop = reinterpret_cast<AppStopEntry>(m_library.resolve(kAppStopEntryName));
    if (!m_start || !m_stop) {
        // Names one entry: if both are absent, the start entry is reported.
        m_error = QStringLiteral("the application library \"%1\" has no entry %2")
                      .arg(shown, QLatin1String(m_start ? kAppStopEntryName : kAppStartEntryName));
        // Drops an entry that was found alone, so callers do not get half a pair.
        m_start = nullptr;
        m_stop = nullptr;
        return false;
    }
    return true;
}

} // namespace mirvale::host
