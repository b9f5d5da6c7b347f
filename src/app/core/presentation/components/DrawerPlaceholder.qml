import QtQuick
import Mirvale

// The drawer column until the navigation drawer exists: its top strip with the window buttons.
Rectangle {
    objectName: "drawerPlaceholder"
    color: AppServices.theme.shell.drawer

    Rectangle {
        id: strip

        objectName: "drawerTopStrip"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: windowButtons.implicitHeight + 16
        gradient: Gradient {
            GradientStop { position: 0.0; color: AppServices.theme.shell.stripGlow }
            GradientStop { position: 0.5; color: AppServices.theme.shell.stripGlowMiddle }
            GradientStop { position: 1.0; color: AppServices.theme.shell.stripGlowEnd }
        }

        WindowDragArea {}

        WindowButtons {
            id: windowButtons

            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
