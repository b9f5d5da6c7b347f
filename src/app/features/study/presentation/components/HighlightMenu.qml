import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirvale

// What a click on a highlight offers: its colour, a short note, or its removal. The note is kept as
// the menu closes.
Popup {
    id: menu

    required property SectionHighlights marks
    property int key: 0
    property int colour: 0
    readonly property lightTheme theme: AppServices.theme
    readonly property list<string> names: [qsTr("Highlight_colour_0"), qsTr("Highlight_colour_1"), qsTr("Highlight_colour_2"), qsTr("Highlight_colour_3")]

    function openAt(highlight: int, at: point) {
        key = highlight
        colour = marks.colourOf(highlight)
        note.text = marks.noteOf(highlight)
        x = Math.max(0, Math.min(at.x, (parent ? parent.width : width) - width))
        y = at.y + 8
        open()
        colours.itemAt(colour).forceActiveFocus()
    }

    focus: true
    padding: 10
    // Kept inside the window, above the click when there is no room below it.
    margins: 8
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: {
        if (key !== 0 && note.text !== marks.noteOf(key))
            marks.setNote(key, note.text)
        key = 0
    }

    // A change the study file refused is taken back: the swatches show the colour it holds.
    Connections {
        target: menu.marks

        function onMarkedChanged() {
            if (menu.key !== 0)
                menu.colour = Math.max(0, menu.marks.colourOf(menu.key))
        }
    }

    background: Rectangle {
        radius: 8
        color: menu.theme.reading.sheet
        border.color: menu.theme.reading.sectionBorder
        border.width: 1
    }

    Column {
        // The popup is no item of the window's: what it shows is found by this name.
        objectName: "highlightMenu"
        spacing: 8

        Row {
            spacing: 8

            Repeater {
                id: colours

                model: menu.marks.colours.length

                // qmllint disable unqualified
                AbstractButton {
                    id: swatch

                    required property int index
                    readonly property color colour: menu.marks.colours[index]

                    objectName: "highlightMenuColour" + index
                    width: 26
                    height: 26
                    focusPolicy: Qt.StrongFocus
                    checkable: false
                    Accessible.role: Accessible.RadioButton
                    Accessible.checked: menu.colour === index
                    Accessible.name: menu.names[index]
                    onClicked: {
                        menu.colour = index
                        menu.marks.setColour(menu.key, index)
                    }
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Keys.onLeftPressed: colours.itemAt((index + 3) % 4).forceActiveFocus()
                    Keys.onRightPressed: colours.itemAt((index + 1) % 4).forceActiveFocus()

                    background: Rectangle {
                        radius: width / 2
                        color: swatch.colour
                        border.width: menu.colour === swatch.index || swatch.activeFocus ? 3 : 1
                        border.color: swatch.activeFocus ? menu.theme.reading.focusRing : menu.theme.reading.sheetInk
                    }
                }
                // qmllint enable unqualified
            }
        }

        TextField {
            id: note

            objectName: "highlightNote"
            width: 240
            maximumLength: 2000
            placeholderText: qsTr("Highlight_note")
            placeholderTextColor: menu.theme.reading.fieldHint
            color: menu.theme.reading.sheetInk
            font: menu.theme.bodyMedium.font
            Accessible.name: qsTr("Highlight_note")
            onEditingFinished: menu.marks.setNote(menu.key, text)
        }

        Button {
            objectName: "highlightRemove"
            text: qsTr("Remove_highlight")
            flat: true
            Material.foreground: menu.theme.reading.sheetInk
            font: menu.theme.bodyMedium.font
            onClicked: {
                menu.marks.remove(menu.key)
                menu.key = 0
                menu.close()
            }
        }
    }
}
