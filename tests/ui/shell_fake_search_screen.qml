import QtQuick

// Stands in for the search screen: shows the text it was opened with.
Item {
    required property string searchText

    objectName: "fakeSearchScreen"

    Text {
        anchors.centerIn: parent
        text: "search: [" + parent.searchText + "]"
    }
}
