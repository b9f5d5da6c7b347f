import QtQuick
import QtQuick.Layouts
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// A titled row of exclusive choices in the settings sheet: the page colours, the Arabic size, the
// size of the kept recitation files.
ColumnLayout {
    id: row

    required property string title
    // The choices' texts, in order.
    required property var labels
    required property int chosenIndex
    // What a screen reader says for each choice, where the text alone does not say it.
    property var accessibleNames: labels
    // Each choice is named choiceName + its index.
    property string choiceName: objectName
    property string labelFamily: theme.bodyMedium.family
    // The choices' texts grow by this many pixels from one to the next (the Arabic sizes).
    property int labelGrowth: 0
    readonly property lightTheme theme: AppServices.theme
    // The chosen choice's fill: the sheet's own maroon.
    property color accent: theme.form.accent

    signal picked(int index)

    spacing: 8

    Text {
        text: row.title
        color: row.theme.form.accentInk
        font.family: row.theme.titleLarge.family
        font.pixelSize: row.theme.titleLarge.size
        font.weight: Font.Bold
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 4

        Repeater {
            model: row.labels

            // qmllint disable unqualified
            Rectangle {
                id: choice

                required property int index
                required property string modelData
                readonly property bool chosen: row.chosenIndex === choice.index

                objectName: row.choiceName + choice.index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: choiceText.implicitHeight + 12
                radius: 4
                color: chosen ? row.accent : row.theme.form.chip
                activeFocusOnTab: true
                Accessible.role: Accessible.RadioButton
                Accessible.name: row.accessibleNames[choice.index] ?? choice.modelData
                Accessible.checked: chosen
                Accessible.description: row.title
                Keys.onSpacePressed: row.picked(choice.index)
                Keys.onReturnPressed: row.picked(choice.index)

                TapHandler {
                    onTapped: row.picked(choice.index)
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                FocusRing {
                    control: choice
                    radiusValue: 6
                    visible: choice.activeFocus
                }

                Text {
                    id: choiceText

                    anchors.centerIn: parent
                    text: choice.modelData
                    color: choice.chosen ? row.theme.form.onAccent : row.theme.bodyMedium.color
                    font.family: row.labelFamily
                    font.pixelSize: row.theme.bodyMedium.size + row.labelGrowth * choice.index
                }
            }
            // qmllint enable unqualified
        }
    }
}
