import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The bookmarks, newest first, in a panel at the centre of the window: a row opens its range, its
// bin removes it; export and import go through the system's file dialog.
Item {
    id: host

    readonly property lightTheme theme: AppServices.theme

    objectName: "bookmarksSheet"
    focus: true
    Component.onCompleted: forceActiveFocus()

    component TextButton: Button {
        id: textButton

        readonly property lightTheme theme: AppServices.theme

        implicitHeight: 37
        // A plain filled shape: the style's raised background needs a shader the software renderer
        // does not draw.
        background: Rectangle {
            implicitWidth: 72
            implicitHeight: 37
            radius: 4
            color: textButton.down ? Qt.darker(textButton.theme.primaryColor, 1.15)
                                   : textButton.hovered ? Qt.lighter(textButton.theme.primaryColor, 1.08)
                                                        : textButton.theme.primaryColor
            opacity: textButton.enabled ? 1 : 0.4
        }
        contentItem: Text {
            text: textButton.text
            color: textButton.theme.reading.onPrimaryInk
            font: textButton.theme.bodyMedium.withWeight(500).font
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    // Where the program cannot call the system's dialog itself, the QML one serves. It is loaded by
    // address (the Windows build has none), so its signal and method are unknown to qmllint. Without
    // a QML dialog that can be made, the two buttons are not shown.

    Loader {
        id: exportDialog

        active: !SystemFileDialog.available && QuickFileDialog.usable
        asynchronous: false
        onLoaded: item.chosen.connect(file => Bookmarks.exportTo(file)) // qmllint disable type
        Component.onCompleted: setSource(AppServices.componentUrl("BookmarkFileDialog"),
                                         {saving: true, folder: Bookmarks.folder,
                                          suggestedFile: Bookmarks.suggestedFile})
    }

    Loader {
        id: importDialog

        active: !SystemFileDialog.available && QuickFileDialog.usable
        asynchronous: false
        onLoaded: item.chosen.connect(file => Bookmarks.importFrom(file)) // qmllint disable type
        Component.onCompleted: setSource(AppServices.componentUrl("BookmarkFileDialog"),
                                         {saving: false, folder: Bookmarks.folder,
                                          suggestedFile: Bookmarks.suggestedFile})
    }

    function chooseFile(saving: bool) {
        if (!SystemFileDialog.available) {
            (saving ? exportDialog : importDialog).item.open() // qmllint disable type
            return
        }
        const file = SystemFileDialog.choose(saving, qsTr(saving ? "Export_bookmarks" : "Import_bookmarks"),
                                             qsTr("Bookmark_files"), "json", Bookmarks.suggestedFile)
        if (file.toString() === "")
            return
        if (saving)
            Bookmarks.exportTo(file)
        else
            Bookmarks.importFrom(file)
    }

    Rectangle {
        id: panel

        objectName: "bookmarksPanel"
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("bookmarks")
        anchors.centerIn: parent
        width: Math.min(600, host.width - 40)
        height: Math.min(list.contentHeight + 32, host.height - 40)
        radius: 10
        color: host.theme.reading.sheet

        ListView {
            id: list

            objectName: "bookmarksList"
            anchors.fill: parent
            anchors.margins: 16
            clip: true
            spacing: 6
            boundsBehavior: Flickable.StopAtBounds
            // Only the rows in view are made: a list of thousands opens as fast as one of ten.
            reuseItems: true
            model: Bookmarks.entries

            ScrollBar.vertical: ScrollBar {
                Accessible.name: qsTr("a11y_scroll_bar")
            }

            // qmllint disable unqualified
            header: ColumnLayout {
                width: ListView.view.width
                spacing: 6

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Text {
                        Layout.fillWidth: true
                        text: qsTr("bookmarks")
                        color: host.theme.reading.sheetInk
                        font: host.theme.headlineSmall.withWeight(700).font
                    }
                    TextButton {
                        objectName: "bookmarksExport"
                        text: qsTr("Export")
                        visible: SystemFileDialog.available || exportDialog.status === Loader.Ready
                        enabled: Bookmarks.count > 0
                        onClicked: host.chooseFile(true)
                    }
                    TextButton {
                        objectName: "bookmarksImport"
                        text: qsTr("Import")
                        visible: SystemFileDialog.available || importDialog.status === Loader.Ready
                        onClicked: host.chooseFile(false)
                    }
                    ShellIconButton {
                        objectName: "bookmarksClose"
                        iconName: "close"
                        iconColor: host.theme.reading.sheetInk
                        hoverColor: host.theme.reading.hover
                        rippleColor: host.theme.reading.ripple
                        onClicked: AppServices.popBottomSheet()
                    }
                }

                Text {
                    objectName: "bookmarksEmpty"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    Layout.bottomMargin: 12
                    visible: Bookmarks.count === 0
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("bookmarks_empty")
                    color: host.theme.reading.sheetInk
                    font: host.theme.bodyMedium.font
                }
            }
            // qmllint enable unqualified

            // qmllint disable unqualified
            delegate: RowLayout {
                id: entry

                required property var modelData

                objectName: "bookmarkEntry"
                width: ListView.view.width
                spacing: 8

                AbstractButton {
                    id: openButton

                    objectName: "bookmarkRow"
                    Layout.fillWidth: true
                    implicitHeight: texts.implicitHeight + 16
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: entry.modelData.title + " " + entry.modelData.subject
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: {
                        const chapter = entry.modelData.chapterNumber
                        const verse = entry.modelData.fromVerse
                        AppServices.popBottomSheet()
                        Bookmarks.open(chapter, verse)
                    }

                    background: Rectangle {
                        radius: 6
                        color: openButton.hovered ? host.theme.reading.hover : "transparent"

                        InkRipple {
                            anchors.fill: parent
                            clipRadius: 6
                            control: openButton
                            color: host.theme.reading.ripple
                        }

                        FocusRing {
                            control: openButton
                            radiusValue: 8
                        }
                    }

                    // The button takes its height from this content's ids, so it is made at once, not deferred.
                    contentItem: Column { // qmllint disable deferred-property-id
                        id: texts

                        leftPadding: 8
                        topPadding: 8
                        spacing: 2

                        Text {
                            objectName: "bookmarkTitle"
                            width: openButton.width - 16
                            text: entry.modelData.title
                            elide: Text.ElideRight
                            color: host.theme.primaryColor
                            font: host.theme.bodyMedium.withWeight(700).font
                        }
                        Text {
                            objectName: "bookmarkSubject"
                            width: openButton.width - 16
                            text: entry.modelData.subject
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: host.theme.reading.sheetInk
                            font: host.theme.bodyMedium.font
                        }
                    }
                }

                ShellIconButton {
                    objectName: "bookmarkRemove"
                    iconName: "delete"
                    iconSize: 22
                    iconColor: host.theme.reading.secondaryIcon
                    hoverColor: host.theme.reading.hover
                    rippleColor: host.theme.reading.ripple
                    label: qsTr("Remove_bookmark")
                    onClicked: Bookmarks.remove(entry.modelData.chapterNumber, entry.modelData.fromVerse)
                }
            }
            // qmllint enable unqualified
        }
    }
}
