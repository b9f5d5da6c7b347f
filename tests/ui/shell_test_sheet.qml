import QtQuick

// A sheet at the bottom of the window, as a bottom sheet places itself.
Item {
    id: sheet

    required property string title

    objectName: "testSheet"

    Rectangle {
        objectName: "testSheetPanel"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: 400
        height: 200
        color: "white"

        Text {
            anchors.centerIn: parent
            text: sheet.title
        }
    }
}
