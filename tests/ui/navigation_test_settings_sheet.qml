import QtQuick

// Stands in for the settings sheet: a panel at the bottom of the window.
Item {
    objectName: "testSettingsSheet"

    Rectangle {
        objectName: "testSettingsPanel"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: 400
        height: 200
        color: "white"
    }
}
