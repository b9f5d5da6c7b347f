import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.Material.impl
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The style's press ripple for a button, made only while the pointer is over the button or presses
// it: every ripple holds sizeable buffers of its own, too much for the drawer's 144 rows.
Loader {
    id: ink

    required property T.AbstractButton control
    property real clipRadius: 0
    property color color: AppServices.theme.reading.ripple

    active: control.hovered || control.pressed || control.down
    // qmllint disable unqualified
    sourceComponent: Ripple {
        clipRadius: ink.clipRadius
        pressed: ink.control.pressed
        anchor: ink.control
        active: ink.control.down
        color: ink.color
    }
    // qmllint enable unqualified
}
