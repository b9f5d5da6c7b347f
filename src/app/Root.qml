import QtQuick

// The window's content: the page background until the frame is started.
Rectangle {
    id: root
    property url frameSource
    color: "#EEF2F6"

    Loader {
        objectName: "frameLoader"
        anchors.fill: parent
        source: root.frameSource
    }
}
