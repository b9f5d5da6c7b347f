import QtQuick
import QtQuick.Controls
import Mirvale

// A clickable row of the drawer's lists: its colour, the ink ripple and a 1-pixel bottom border in
// the drawer colour.
AbstractButton {
    id: row

    readonly property shellColors shell: AppServices.theme.shell
    property color color: shell.drawer
    property real minimumHeight: 0

    padding: 12
    bottomPadding: 13
    hoverEnabled: true
    focusPolicy: Qt.NoFocus
    implicitHeight: Math.max(minimumHeight, (contentItem ? contentItem.implicitHeight : 0) + topPadding + bottomPadding)

    background: Rectangle {
        color: row.color
        clip: true

        Rectangle {
            anchors.fill: parent
            color: row.hovered ? row.shell.drawerHover : "transparent"
        }

        InkRipple {
            anchors.fill: parent
            clipRadius: 0
            control: row
            color: row.shell.drawerRipple
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: row.shell.drawer
        }
    }
}
