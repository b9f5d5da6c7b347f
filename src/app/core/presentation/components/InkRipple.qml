import QtQuick
import QtQuick.Controls.Material.impl
import Mirvale

// The style's press ripple for a button, made only while the pointer is over the button or presses
// it: every ripple holds sizeable buffers of its own, too much for the drawer's 144 rows.
Loader {
    id: ink

    required property Item control // an AbstractButton
    property real clipRadius: 0
    property color color: AppServices.theme.reading.ripple

    active: control.hovered || control.pressed || control.down
    sourceComponent: Ripple {
        clipRadius: ink.clipRadius
        pressed: ink.control.pressed
        anchor: ink.control
        active: ink.control.down
        color: ink.color
    }
}
