import QtQuick
import QtQuick.Dialogs

// The system's file dialog for the bookmarks file: where to save the export, or which file to import.
// An item of its own so that a Loader can hold it: where the dialogs module is missing, the loader
// fails and the sheet keeps its list without the two buttons.
Item {
    id: host

    required property bool saving
    // Where the dialog starts, and the export's usual file there.
    required property url folder
    required property url suggestedFile

    signal chosen(url file)

    function open() {
        dialog.open()
    }

    objectName: saving ? "bookmarkExportDialog" : "bookmarkImportDialog"

    FileDialog {
        id: dialog

        title: qsTr(host.saving ? "Export_bookmarks" : "Import_bookmarks")
        fileMode: host.saving ? FileDialog.SaveFile : FileDialog.OpenFile
        // Qt's own dialog keeps its Open button when saving; the open dialog's is Qt's, translated.
        acceptLabel: host.saving ? qsTr("Save") : ""
        nameFilters: [qsTr("Bookmark_files") + " (*.json)"]
        defaultSuffix: "json"
        currentFolder: host.folder
        onAccepted: host.chosen(selectedFile)
        // Only a save has a file to suggest; the import starts with none chosen.
        Component.onCompleted: if (host.saving) selectedFile = host.suggestedFile
    }
}
