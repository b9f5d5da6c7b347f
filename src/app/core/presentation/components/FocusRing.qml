import QtQuick
import QtQuick.Templates as T
import Mirvale

// The ring a control shows while it has the keyboard's focus (Tab), never for a click.
Rectangle {
    id: ring

    // Any item; only a control has the keyboard's visual focus.
    required property Item control
    property real radiusValue: height / 2

    objectName: "focusRing"
    anchors.fill: parent
    anchors.margins: -2
    radius: radiusValue
    color: "transparent"
    border.width: 2
    border.color: AppServices.theme.reading.focusRing
    visible: (ring.control as T.Control)?.visualFocus === true
}
