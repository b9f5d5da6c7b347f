import QtQuick
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: the lines that make one say so.

// The window's content: the page background until the frame is started.
Rectangle {
    id: root
    property url frameSource
    property string warmUpText
    color: AppServices.theme.backgroundColor

    // Below this page colour, so unseen, and gone once the frame is there.
    Loader {
        z: -1
        active: String(root.frameSource) === ""
        sourceComponent: RenderWarmUp {
            text: root.warmUpText // qmllint disable unqualified
        }
    }

    Loader {
        objectName: "frameLoader"
        anchors.fill: parent
        source: root.frameSource
    }
}
