import QtQuick
import QtQuick.Controls
import Mirvale

// The range's note under its card: folded to two lines when it has one (a click opens it), or the
// editor, open in place. What is typed is kept as it is typed and when the editor is left.
Column {
    id: area

    required property rangeCard range
    property bool editing: false
    readonly property lightTheme theme: AppServices.theme

    visible: editing || note.text.length > 0
    spacing: 6

    function open() {
        editing = true
        editor.text = note.text
        editor.cursorPosition = editor.length
        editor.forceActiveFocus()
        inSight.schedule()
    }

    // Once the open editor has its place, the list or page around it shows it whole.
    FrameScheduler {
        id: inSight

        visible: false // no place in the column

        onFrameDrawn: {
            const scroller = ScrollReveal.scrollerOf(editor) as Flickable
            if (!scroller || !area.editing)
                return
            const top = editor.mapToItem(scroller.contentItem, 0, 0).y
            scroller.contentY = ScrollReveal.contentYShowing(scroller.contentY, scroller.height, top, editor.height,
                                                             20, scroller.originY,
                                                             scroller.contentHeight, scroller.topMargin,
                                                             scroller.bottomMargin)
        }
    }

    RangeNote {
        id: note

        range: area.range
        onOpenRequested: area.open()
    }

    Item {
        visible: !area.editing
        width: parent.width
        height: Math.max(folded.implicitHeight, deleteFolded.height)

        Text {
            id: folded

            objectName: "noteFolded"
            width: parent.width - deleteFolded.width - 4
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

        ShellIconButton {
            id: deleteFolded

            objectName: "noteDelete"
            anchors.right: parent.right
            iconName: "delete"
            iconSize: 22
            iconColor: area.theme.reading.secondaryIcon
            hoverColor: area.theme.reading.hover
            rippleColor: area.theme.reading.ripple
            label: qsTr("Delete_note")
            onClicked: note.remove()
        }
    }

    TextArea {
        id: editor

        objectName: "noteEditor"
        visible: area.editing
        width: parent.width
        wrapMode: TextArea.Wrap
        padding: 8
        rightPadding: deleteEditing.visible ? deleteEditing.width + 4 : 8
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

        ShellIconButton {
            id: deleteEditing

            objectName: "noteEditorDelete"
            anchors.right: parent.right
            anchors.top: parent.top
            visible: note.text.length > 0
            iconName: "delete"
            iconSize: 22
            iconColor: area.theme.reading.secondaryIcon
            hoverColor: area.theme.reading.hover
            rippleColor: area.theme.reading.ripple
            label: qsTr("Delete_note")
            onClicked: {
                // Closed first, so that leaving the editor writes nothing back.
                area.editing = false
                editor.focus = false
                note.remove()
            }
        }
    }
}
