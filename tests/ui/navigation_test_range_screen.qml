import QtQuick

// Stands in for the range screen: shows the range it was opened with.
Item {
    required property int rangeId

    objectName: "testRangeScreen"

    Text {
        anchors.centerIn: parent
        text: "range " + parent.rangeId
    }
}
