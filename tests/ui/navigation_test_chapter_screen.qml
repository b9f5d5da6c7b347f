import QtQuick

// Stands in for the chapter screen: shows the chapter it was opened with.
Item {
    required property int chapterNumber

    objectName: "testChapterScreen"

    Text {
        anchors.centerIn: parent
        text: "chapter " + parent.chapterNumber
    }
}
