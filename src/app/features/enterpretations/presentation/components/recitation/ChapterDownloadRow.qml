import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirvale

// "Download this chapter's recitation": a button, then a progress bar with a cancel button while it
// runs. Pressing the button again after a cancel or a failure goes on where it stopped.
Row {
    id: row

    required property int chapterNumber
    required property int versesCount
    readonly property alias download: download
    readonly property lightTheme theme: AppServices.theme

    objectName: "chapterDownload"
    spacing: 8

    // Its base class is not a QML type, so qmllint does not know it for an object.
    ChapterDownload { // qmllint disable property
        id: download

        chapterNumber: row.chapterNumber
        versesCount: row.versesCount
    }

    AbstractButton {
        id: start

        objectName: "chapterDownloadButton"
        Accessible.role: Accessible.Button
        Accessible.name: label.text
        visible: !download.running
        height: 30
        width: label.implicitWidth + 44
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: download.start()

        // The button takes its width from the label's id, so this content is made at once, not deferred.
        contentItem: Row { // qmllint disable deferred-property-id
            spacing: 6
            leftPadding: 10

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "download"
                size: 18
                color: row.theme.reading.pageAction
            }

            Text {
                id: label

                objectName: "chapterDownloadLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: download.missing > 0 ? qsTr(download.labelKey).arg(download.missing)
                                           : qsTr(download.labelKey)
                color: row.theme.reading.pageAction
                font: row.theme.bodyMedium.font
            }
        }
        background: Rectangle {
            radius: 15
            color: start.hovered ? row.theme.reading.hover : "transparent"

            FocusRing {
                control: start
                radiusValue: 17
            }
        }
    }

    ProgressBar {
        objectName: "chapterDownloadProgress"
        anchors.verticalCenter: parent.verticalCenter
        visible: download.running
        width: 200
        value: download.progress
    }

    ShellIconButton {
        objectName: "chapterDownloadCancel"
        anchors.verticalCenter: parent.verticalCenter
        visible: download.running
        iconName: "close"
        iconSize: 18
        splashRadius: 15
        iconColor: row.theme.reading.pageAction
        hoverColor: row.theme.reading.hover
        rippleColor: row.theme.reading.ripple
        onClicked: download.cancel()
    }
}
