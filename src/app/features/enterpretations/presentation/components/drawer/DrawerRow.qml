import QtQuick
import QtQuick.Controls
import Mirvale

// A clickable row of the drawer's lists: its colour, the ink ripple and a 1-pixel bottom border in
// the drawer colour. Reached with the keyboard it shows the focus ring; Enter or Space opens it.
AbstractButton {
    id: row

    readonly property shellColors shell: AppServices.theme.shell
    property color color: shell.drawer
    property real minimumHeight: 0
    // A row of a list: only one of them is a Tab stop, and Up and Down move between them.
    property bool listRow: false
    property bool tabStop: true

    padding: 12
    bottomPadding: 13
    hoverEnabled: true
    focusPolicy: tabStop ? Qt.TabFocus : Qt.NoFocus
    // Reached by Tab or, within its list, by the arrows.
    Accessible.focusable: true
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    // Up and Down go to the row, before the page's scrolling shortcuts take them.
    Keys.onShortcutOverride: event => event.accepted = listRow && event.modifiers === Qt.NoModifier
                                                       && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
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

    // Inside the row: the drawer's list clips whatever lies beyond it.
    FocusRing {
        control: row
        anchors.margins: 2
        radiusValue: 4
    }
}
