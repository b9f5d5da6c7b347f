import QtQuick
import Mirvale

// The window's content: the page background until the frame is started.
Rectangle {
    id: root
    property url frameSource
    property string warmUpText
    color: AppServices.theme.backgroundColor

    // Below this page colour, so unseen, and gone once the frame is there.
    Loader {
        z: -1
        active: root.frameSource.toString() === ""
        sourceComponent: RenderWarmUp {
            text: root.warmUpText
        }
    }

    Loader {
        objectName: "frameLoader"
        anchors.fill: parent
        source: root.frameSource
    }
}
