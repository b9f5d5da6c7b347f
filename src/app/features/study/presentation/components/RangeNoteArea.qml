import QtQuick
import QtQuick.Controls
import Mirvale

// The range's note under its card: folded to two lines when it has one (a click opens it), or the
// editor, open in place. What is typed is kept as it is typed and when the editor is left.
Column {
    id: area

    required property var range
    property bool editing: false
    readonly property lightTheme theme: AppServices.theme

    visible: editing || note.text.length > 0
    spacing: 6

    function open() {
        editing = true
        editor.text = note.text
        editor.cursorPosition = editor.length
        editor.forceActiveFocus()
    }

    RangeNote {
        id: note

        range: area.range
    }

    Text {
        id: folded

        objectName: "noteFolded"
        visible: !area.editing
        width: parent.width
        text: note.text
        color: area.theme.reading.ink
        font: area.theme.bodyMedium.font
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Open_note") + " " + note.text

        TapHandler {
            onTapped: area.open()
        }

        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }

    TextArea {
        id: editor

        objectName: "noteEditor"
        visible: area.editing
        width: parent.width
        wrapMode: TextArea.Wrap
        padding: 8
        color: area.theme.reading.ink
        font: area.theme.bodyMedium.font
        placeholderText: qsTr("Note_placeholder")
        placeholderTextColor: area.theme.reading.fieldHint
        Accessible.name: qsTr("Note_placeholder")
        background: Rectangle {
            radius: 6
            color: area.theme.reading.field
            border.width: editor.activeFocus ? 2 : 1
            border.color: editor.activeFocus ? area.theme.primaryColor : area.theme.reading.sectionBorder
        }
        onTextChanged: {
            if (!area.editing)
                return
            if (length > note.maxLength)
                remove(note.maxLength, length)
            note.edit(text)
        }
        onActiveFocusChanged: {
            if (activeFocus || !area.editing)
                return
            note.finish()
            area.editing = false
        }
        Keys.onEscapePressed: focus = false
    }
}
