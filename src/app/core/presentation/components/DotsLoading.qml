import QtQuick
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The loading indicator: three amber dots swelling one after another, centred in a 60 × 30 area.
Item {
    id: loading

    property real phase: 0

    objectName: "dotsLoading"
    implicitWidth: 60
    implicitHeight: 30

    // Runs on the animation driver, so the dots move at the display's frame rate.
    NumberAnimation {
        target: loading
        property: "phase"
        from: 0
        to: 1
        duration: 1400
        loops: Animation.Infinite
        running: loading.visible
    }

    Row {
        id: dots

        readonly property real gap: (60 - 3 * 15) / 4

        anchors.centerIn: parent
        width: 60
        height: 30
        leftPadding: gap
        spacing: gap

        Repeater {
            model: 3

            // qmllint disable unqualified
            Rectangle {
                required property int index

                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                radius: 7.5
                color: AppServices.theme.primaryColor
                scale: AppServices.dotScale(loading.phase, index)
            }
            // qmllint enable unqualified
        }
    }
}
