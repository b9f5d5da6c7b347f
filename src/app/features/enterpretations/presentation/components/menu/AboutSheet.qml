import QtQuick
import Mirvale

// The modal bottom sheet that holds the about text: rounded top corners, at most 800 wide and the
// window height − 95 high, rising from the bottom of the window.
Item {
    id: host

    readonly property size sheetSize: rules.sheetSizeFor(Qt.size(width, height))

    objectName: "aboutSheetHost"

    InfoDocument {
        id: rules
    }

    Rectangle {
        id: sheet

        objectName: "aboutSheet"
        anchors.horizontalCenter: parent.horizontalCenter
        width: host.sheetSize.width
        height: host.sheetSize.height
        y: host.height
        radius: 10
        color: AppServices.theme.reading.sheet
        clip: true

        Component.onCompleted: y = Qt.binding(() => host.height - height)

        Behavior on y {
            NumberAnimation {
                duration: 250
                easing.type: Easing.OutCubic
            }
        }

        // Square bottom corners: only the top ones are rounded.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }

        InfoDialog {
            anchors.fill: parent
        }
    }
}
