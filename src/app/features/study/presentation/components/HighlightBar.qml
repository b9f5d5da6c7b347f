import QtQuick
import QtQuick.Controls
import Mirvale

// The four highlight colours over a selection in a card's text. A click on one marks the selected
// passage; from the keyboard, Ctrl+H brings the keys here, the arrows go from colour to colour, Enter
// marks and Esc lets the selection go.
FocusScope {
    id: bar

    required property SelectionLayer selectionLayer
    required property SectionHighlights marks
    required property int block
    readonly property lightTheme theme: AppServices.theme
    readonly property TextEdit edit: selectionLayer.edit as TextEdit
    readonly property bool selecting: edit !== null && edit.selectionStart !== edit.selectionEnd
    readonly property rect startRect: edit !== null ? edit.positionToRectangle(edit.selectionStart) : Qt.rect(0, 0, 0, 0)
    readonly property list<string> names: [qsTr("Highlight_colour_0"), qsTr("Highlight_colour_1"), qsTr("Highlight_colour_2"), qsTr("Highlight_colour_3")]

    function mark(colour: int) {
        if (!selecting)
            return
        marks.add(block, edit.selectionStart, edit.selectionEnd, colour)
        TextSelection.clear()
    }

    objectName: "highlightBar"
    visible: selecting
    z: 2
    width: row.implicitWidth + 16
    height: row.implicitHeight + 12
    x: Math.max(0, Math.min(startRect.x - 8, (parent ? parent.width : width) - width))
    y: (edit !== null ? edit.y : 0) + startRect.y - height - 4
    Accessible.role: Accessible.ToolBar
    Accessible.name: qsTr("Highlight_bar")
    Component.onCompleted: TextSelection.keepFor(bar)
    onSelectingChanged: if (!selecting && activeFocus)
                            bar.focus = false
    Keys.onEscapePressed: TextSelection.clear()

    Connections {
        target: TextSelection

        function onMarkAsked(edit: Item) {
            if (edit === bar.edit) {
                bar.forceActiveFocus()
                colours.itemAt(0).forceActiveFocus()
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: bar.theme.reading.sheet
        border.color: bar.theme.reading.sectionBorder
        border.width: 1
    }

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 8

        Repeater {
            id: colours

            model: bar.marks.colours.length

            // qmllint disable unqualified
            AbstractButton {
                id: swatch

                required property int index
                readonly property color colour: bar.marks.colours[index]

                objectName: "highlightColour" + index
                width: 26
                height: 26
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: bar.names[index]
                onClicked: bar.mark(index)
                Keys.onReturnPressed: bar.mark(index)
                Keys.onEnterPressed: bar.mark(index)
                Keys.onLeftPressed: colours.itemAt((index + 3) % 4).forceActiveFocus()
                Keys.onRightPressed: colours.itemAt((index + 1) % 4).forceActiveFocus()

                background: Rectangle {
                    radius: width / 2
                    color: swatch.colour
                    border.width: swatch.activeFocus || swatch.hovered ? 3 : 1
                    border.color: swatch.activeFocus ? bar.theme.reading.focusRing : bar.theme.reading.sectionBorder
                }
            }
            // qmllint enable unqualified
        }
    }
}
