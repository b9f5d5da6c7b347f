import QtQuick
import QtQuick.Controls
import Mirvale

// The about sheet's content: a header strip with the title and a close button, then the about
// text, scrolling.
Item {
    id: dialog

    readonly property lightTheme theme: AppServices.theme

    objectName: "infoDialog"
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("about_app")

    InfoDocument {
        id: document

        fontPixelSize: dialog.theme.bodyMedium.size
        linkColor: dialog.theme.reading.link
    }

    AboutFacts {
        id: facts
    }

    Rectangle {
        id: header

        objectName: "infoDialogHeader"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 50
        color: dialog.theme.form.header
        // Follows the sheet's rounded top corners.
        radius: 10

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.right: closeButton.left
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("about_app")
            color: dialog.theme.primaryColor
            font: dialog.theme.titleMedium.font
            elide: Text.ElideRight
        }

        ShellIconButton {
            id: closeButton

            objectName: "infoDialogCloseButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            iconName: "close"
            iconColor: dialog.theme.primaryColor
            hoverColor: dialog.theme.form.primaryHover
            rippleColor: dialog.theme.form.primaryRipple
            splashRadius: 23
            onClicked: AppServices.popBottomSheet()
        }
    }

    Flickable {
        id: scroller

        objectName: "infoDialogScroller"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: body.implicitHeight + 32
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        ScrollBar.vertical: ScrollBar {
            Accessible.name: qsTr("a11y_scroll_bar")
        }

        Column {
            id: body

            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 12

            Text {
                id: text

                objectName: "infoDialogText"
                width: parent.width
                text: document.html
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                color: dialog.theme.form.ink
                font: dialog.theme.bodyMedium.withFamily("dubai").font
                onLinkActivated: link => document.openLink(link)

                HoverHandler {
                    cursorShape: text.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
                }
            }

            // The program's and the content's versions, and the shipped content's sources, below the text.
            Repeater {
                model: facts.paragraphs

                // qmllint disable unqualified
                Text {
                    required property string modelData
                    required property int index

                    objectName: "infoDialogFact" + index
                    width: body.width
                    text: modelData
                    wrapMode: Text.Wrap
                    color: dialog.theme.form.ink
                    font: dialog.theme.bodyMedium.font
                }
                // qmllint enable unqualified
            }
        }
    }
}
