import QtQuick
import Mirvale

// The ring a control shows while it has the keyboard's focus (Tab), never for a click.
Rectangle {
    id: ring

    required property Item control
    property real radiusValue: height / 2

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -2
    radius: radiusValue
    color: "transparent"
    border.width: 2
    border.color: AppServices.theme.reading.focusRing
    visible: control.visualFocus === true
}
