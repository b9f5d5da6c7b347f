import QtQuick
import QtQuick.Controls
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The window's content: the page background until the frame is started.
Rectangle {
    id: root
    property url frameSource
    property string warmUpText
    property string warmUpSample
    property list<string> warmUpFamilies
    color: AppServices.theme.backgroundColor

    // The close button of the start-up wait; the window manager closes the window.
    signal closeRequested


    // Below this page colour, so unseen, and gone once the frame is there.
    Loader {
        z: -1
        active: String(root.frameSource) === ""
        // qmllint disable unqualified
        sourceComponent: RenderWarmUp {
            text: root.warmUpText
            sample: root.warmUpSample
            families: root.warmUpFamilies
        }
        // qmllint enable unqualified
    }

    Loader {
        objectName: "frameLoader"
        anchors.fill: parent
        source: root.frameSource
    }

    // While the services start (the fixed wait, the content update): something is seen to happen, and
    // the window can be closed.
    Item {
        id: startupCover

        objectName: "startupCover"
        anchors.fill: parent
        visible: String(root.frameSource) === ""

        BusyIndicator {
            objectName: "startupIndicator"
            anchors.centerIn: parent
            running: startupCover.visible
        }

        ShellIconButton {
            objectName: "startupCloseButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            iconName: "close"
            iconSize: 16
            iconColor: AppServices.theme.shell.drawerInk
            hoverColor: AppServices.theme.shell.closeHover
            onClicked: root.closeRequested()
        }
    }
}
