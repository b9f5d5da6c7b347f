import QtQuick

// Stands in for the note form: shows which range it was opened for.
Rectangle {
    required property int rangeId

    objectName: "fakeNoteForm"
    width: 200
    height: 100
}
