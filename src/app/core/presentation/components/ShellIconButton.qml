import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirvale

// A round icon button with the ink ripple and a hover tint; reached with Tab, it shows a focus ring,
// and its label is its tooltip and its name for screen readers.
AbstractButton {
    id: button

    property string iconName
    property real iconSize: AppServices.theme.iconSize
    property color iconColor: AppServices.theme.onPrimaryColor
    property color hoverColor: AppServices.theme.shell.barHover
    property color rippleColor: AppServices.theme.shell.barRipple
    property real splashRadius: 23
    property string label: IconLabels.keyFor(iconName) !== "" ? qsTr(IconLabels.keyFor(iconName)) : ""

    implicitWidth: splashRadius * 2
    implicitHeight: splashRadius * 2
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Accessible.role: Accessible.Button
    Accessible.name: label
    ToolTip.text: label
    ToolTip.delay: 500
    ToolTip.visible: hovered && label.length > 0
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            name: button.iconName
            size: button.iconSize
            color: button.iconColor
        }
    }

    background: Item {
        implicitWidth: button.splashRadius * 2
        implicitHeight: button.splashRadius * 2

        Rectangle {
            objectName: "hoverTint"
            anchors.centerIn: parent
            width: button.splashRadius * 2
            height: width
            radius: button.splashRadius
            color: button.hovered ? button.hoverColor : "transparent"
        }

        InkRipple {
            anchors.centerIn: parent
            width: button.splashRadius * 2
            height: width
            clipRadius: button.splashRadius
            control: button
            color: button.rippleColor
        }

        FocusRing {
            control: button
            radiusValue: button.splashRadius + 2
        }
    }
}
