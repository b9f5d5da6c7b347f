import QtQuick
import QtQuick.Controls
import Mirvale

// The slim "continue reading" bar at the top of the start page: a click or Enter goes back to the
// remembered place; the cross dismisses it.
Rectangle {
    id: bar

    readonly property lightTheme theme: AppServices.theme

    objectName: "resumeBar"
    visible: Resume.offered
    implicitHeight: visible ? 44 : 0
    radius: 8
    color: theme.reading.card
    border.color: theme.primaryColor
    border.width: 1
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: Resume.text
    Keys.onReturnPressed: Resume.resume()
    Keys.onEnterPressed: Resume.resume()
    Keys.onEscapePressed: Resume.dismiss()
    onVisibleChanged: if (visible) forceActiveFocus()
    Component.onCompleted: if (visible) forceActiveFocus()

    // Enter anywhere on the page takes the offer, except in a text field (the go-to-verse input has
    // its own Enter); text fields are told apart by their cursor.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: bar.visible && !(bar.Window.activeFocusItem && "cursorVisible" in bar.Window.activeFocusItem)
        onActivated: Resume.resume()
    }

    FocusRing {
        control: bar
        radiusValue: bar.radius + 2
        visible: bar.activeFocus
    }

    AbstractButton {
        id: go

        objectName: "resumeButton"
        anchors.left: parent.left
        anchors.right: close.left
        height: parent.height
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
        // The bar is the control a reader reaches and hears; this is only where the pointer clicks.
        Accessible.ignored: true
        onClicked: Resume.resume()

        contentItem: Text {
            objectName: "resumeText"
            leftPadding: 16
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: Resume.text
            color: bar.theme.reading.ink
            font: bar.theme.bodyMedium.withWeight(600).font
        }
        background: Rectangle {
            radius: bar.radius
            color: go.hovered ? bar.theme.reading.hover : "transparent"
        }
    }

    ShellIconButton {
        id: close

        objectName: "resumeDismiss"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        splashRadius: 18
        iconName: "close"
        iconSize: 18
        label: qsTr("dismiss")
        iconColor: bar.theme.reading.secondaryIcon
        hoverColor: bar.theme.reading.hover
        rippleColor: bar.theme.reading.ripple
        onClicked: Resume.dismiss()
    }
}
