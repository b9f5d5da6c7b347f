import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// Beside the play button: the continuous-play switch and the recitation options (repeats, the pause
// between repeats, speed). The choices live in RecitationSettings and are remembered.
Row {
    id: controls

    required property color ink
    readonly property lightTheme theme: AppServices.theme

    objectName: "recitationControls"
    spacing: 6

    AbstractButton {
        id: continuous

        objectName: "continuousButton"
        Accessible.role: Accessible.CheckBox
        Accessible.name: qsTr("Recitation_continuous")
        Accessible.checkable: true
        Accessible.checked: checked
        width: 30
        height: 30
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        Keys.onReturnPressed: RecitationSettings.continuous = !checked
        Keys.onEnterPressed: RecitationSettings.continuous = !checked
        checkable: true
        checked: RecitationSettings.continuous
        onToggled: RecitationSettings.continuous = checked
        ToolTip.visible: hovered
        ToolTip.text: qsTr("Recitation_continuous")

        contentItem: Item {
            AppIcon {
                anchors.centerIn: parent
                // playlist_play
                outline: "M19 9H2v2h17V9zm0-4H2v2h17V5zM2 15h13v-2H2v2zm15-2v6l5-3-5-3z"
                size: 20
                color: continuous.checked ? controls.theme.primaryColor : controls.ink
            }
        }
        background: Rectangle {
            radius: 15
            color: continuous.hovered ? controls.theme.reading.hover : "transparent"

            FocusRing {
                control: continuous
            }
        }
    }

    AbstractButton {
        id: more

        objectName: "recitationOptionsButton"
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: qsTr("Recitation_options")
        width: 30
        height: 30
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        Keys.onReturnPressed: popup.open()
        Keys.onEnterPressed: popup.open()
        onClicked: popup.open()
        ToolTip.visible: hovered && !popup.visible
        ToolTip.text: qsTr("Recitation_options")

        contentItem: Item {
            AppIcon {
                anchors.centerIn: parent
                // tune
                outline: "M3 17v2h6v-2H3zM3 5v2h10V5H3zm10 16v-2h8v-2h-8v-2h-2v6h2zM7 9v2H3v2h4v2h2V9H7zm14 4v-2H11v2h10zm-6-4h2V7h4V5h-4V3h-2v6z"
                size: 20
                color: controls.ink
            }
        }
        background: Rectangle {
            radius: 15
            color: more.hovered ? controls.theme.reading.hover : "transparent"

            FocusRing {
                control: more
            }
        }

        Popup {
            id: popup

            // The choice the keyboard is on: its row, and its place in the row.
            property int cursorRow: -1
            property int cursorColumn: 0
            // Below the button when the window has room for it there, else above it.
            readonly property real below: more.height + 4
            readonly property real above: -height - 4
            readonly property real windowBottom: more.Window.height - 8

            function labelsOf(row: int): var {
                return row >= 0 && row < rows.model.length ? rows.model[row].labels : []
            }
            // Tab and Shift+Tab: the choice made in the next (previous) row, round from the last to the first.
            function stepRow(row: int, step: int) {
                const count = rows.model.length
                const r = (row + step + count) % count
                // Off every choice first, so that the focus goes straight to the new one.
                cursorRow = -1
                moveCursor(r, rows.model[r].chosen)
            }
            function moveCursor(row: int, column: int) {
                const r = Math.max(0, Math.min(rows.model.length - 1, row))
                cursorColumn = Math.max(0, Math.min(labelsOf(r).length - 1, column))
                cursorRow = r
            }

            objectName: "recitationOptionsPopup"
            // Kept inside the window whatever the button's place.
            margins: 8
            padding: 12
            focus: true
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            // Where the button is now: the page may have scrolled since the last opening.
            onAboutToShow: y = more.mapToItem(null, 0, below).y + height <= windowBottom ? below : above
            onOpened: {
                cursorRow = -1
                moveCursor(0, rows.model.length > 0 ? rows.model[0].chosen : 0)
            }

            background: Item {
                // A soft shadow under an opaque panel: nothing of the page shows through.
                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 2
                    anchors.leftMargin: -1
                    anchors.rightMargin: -1
                    anchors.bottomMargin: -3
                    radius: 8
                    color: controls.theme.shell.menuShadow
                }
                Rectangle {
                    objectName: "recitationOptionsPanel"
                    anchors.fill: parent
                    radius: 6
                    color: controls.theme.shell.menu
                    border.color: controls.theme.reading.buttonBorder
                    border.width: 1
                }
            }

            // Its delegates name themselves by id, so this content is made at once, not deferred.
            contentItem: Column { // qmllint disable deferred-property-id
                spacing: 8

                Repeater {
                    id: rows

                    // Each row: its label, its choices, the chosen one, and how a choice is stored.
                    model: [
                        { key: "Recitation_verse_repeat", name: "verseRepeat", labels: RecitationSettings.repeatLabels, chosen: RecitationSettings.verseRepeatIndex },
                        { key: "Recitation_range_repeat", name: "rangeRepeat", labels: RecitationSettings.repeatLabels, chosen: RecitationSettings.rangeRepeatIndex },
                        { key: "Recitation_pause", name: "pause", labels: RecitationSettings.pauseLabels, chosen: RecitationSettings.pauseIndex },
                        { key: "Recitation_speed", name: "speed", labels: RecitationSettings.speedLabels, chosen: RecitationSettings.speedIndex }
                    ]

                    // qmllint disable unqualified
                    delegate: Column {
                        id: row

                        required property var modelData
                        required property int index

                        spacing: 4

                        Text {
                            text: qsTr(row.modelData.key)
                            color: controls.ink
                            font: controls.theme.bodyMedium.font
                        }

                        // Tab goes from row to row, to the choice made; the arrows go from choice to choice.
                        Row {
                            spacing: 4
                            Accessible.role: Accessible.List
                            Accessible.name: qsTr(row.modelData.key)

                            Repeater {
                                model: row.modelData.labels

                                delegate: AbstractButton {
                                    id: choice

                                    required property int index
                                    required property string modelData
                                    readonly property bool chosen: index === row.modelData.chosen
                                    readonly property bool underCursor: popup.cursorRow === row.index && popup.cursorColumn === index

                                    objectName: row.modelData.name + "Choice" + index
                                    Accessible.role: Accessible.RadioButton
                                    Accessible.name: qsTr(row.modelData.key) + " " + choice.modelData
                                    Accessible.checked: chosen
                                    width: 44
                                    height: 26
                                    focusPolicy: Qt.NoFocus
                                    onUnderCursorChanged: if (underCursor)
                                                              forceActiveFocus()
                                    Keys.onTabPressed: popup.stepRow(row.index, 1)
                                    Keys.onBacktabPressed: popup.stepRow(row.index, -1)
                                    onClicked: RecitationSettings.choose(row.modelData.name, index)
                                    Keys.onLeftPressed: popup.moveCursor(row.index, index - 1)
                                    Keys.onRightPressed: popup.moveCursor(row.index, index + 1)
                                    Keys.onUpPressed: popup.moveCursor(row.index - 1, index)
                                    Keys.onDownPressed: popup.moveCursor(row.index + 1, index)
                                    Keys.onReturnPressed: clicked()
                                    Keys.onEnterPressed: clicked()
                                    Keys.onSpacePressed: clicked()

                                    contentItem: Text {
                                        text: choice.modelData
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        color: choice.chosen ? controls.theme.onPrimaryColor : controls.ink
                                        font: controls.theme.bodyMedium.font
                                    }
                                    background: Rectangle {
                                        radius: 13
                                        color: choice.chosen ? controls.theme.primaryColor : "transparent"
                                        border.color: controls.theme.reading.buttonBorder
                                        border.width: choice.chosen ? 0 : 1

                                        FocusRing {
                                            control: choice
                                            visible: choice.activeFocus
                                        }
                                    }
                                }
                            }
                        }
                    }
                    // qmllint enable unqualified
                }
            }
        }
    }
}
