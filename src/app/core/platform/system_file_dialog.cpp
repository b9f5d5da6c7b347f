/*
 * Shows the native Windows dialog for opening or saving a file and returns the choice as a local
 * URL. The call blocks until the dialog closes. Other builds report the dialog as unavailable and
 * return an empty URL.
 */
#include "core/platform/system_file_dialog.h"

#if defined(Q_OS_WIN)
#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <commdlg.h>

#include <vector>
#endif

namespace mirvale {

#if defined(Q_OS_WIN)

bool SystemFileDialog::available() { return true; }

QUrl SystemFileDialog::choose(bool saving, const QString &title, const QString &filterName, const QString &suffix,
                              const QUrl &suggested)
{
    // "name (*.json)\0*.json\0\0": the list ends with an empty pair.
    const QString pattern = QStringLiteral("*.") + suffix;
    std::wstring filter = QStringLiteral("%1 (%2)").arg(filterName, pattern).toStdWString();
    // The nulls are pushed one at a time, because appending a literal would stop at its first null
    // and lose the separators.
    filter.push_back(L'\0');
    filter += pattern.toStdWString();
    filter.push_back(L'\0');
    filter.push_back(L'\0');

    const QFileInfo start(suggested.toLocalFile());
    // Serves both ways: the dialog reads the proposed name from it and writes the full path back.
    // When opening, it stays empty and no name is proposed.
    std::vector<wchar_t> file(32768, L'\0');
    if (saving) {
        const std::wstring name = start.fileName().toStdWString();
        std::copy(name.begin(), name.end(), file.begin());
    }
    const std::wstring folder = QDir::toNativeSeparators(start.absolutePath()).toStdWString();
    const std::wstring caption = title.toStdWString();
    const std::wstring extension = suffix.toStdWString();

    // The structure holds bare pointers, so the strings above must live until the dialog returns.
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = GetActiveWindow();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = DWORD(file.size());
    dialog.lpstrInitialDir = folder.c_str();
    dialog.lpstrTitle = caption.c_str();
    dialog.lpstrDefExt = extension.c_str();
    // Saving asks before replacing a file; opening accepts only a file that exists.
    dialog.Flags =
        OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER | (saving ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = saving ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!chosen)
        return {}; // cancelled, or the dialog could not open (CommDlgExtendedError says which)
    return QUrl::fromLocalFile(QDir::fromNativeSeparators(QString::fromWCharArray(file.data())));
}

#else

bool SystemFileDialog::available() { return false; }

QUrl SystemFileDialog::choose(bool, const QString &, const QString &, const QString &, const QUrl &) { return {}; }

#endif

} // namespace mirvale
