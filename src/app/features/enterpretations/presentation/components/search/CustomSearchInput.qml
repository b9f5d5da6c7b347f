import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirvale

// The go-to-verse input: a verse number of the chapter opens the range that holds it.
Rectangle {
    id: input

    required property int chapterNumber
    required property int versesCount
    readonly property alias text: field.text
    readonly property alias logic: logic

    function focusField() {
        field.forceActiveFocus(Qt.ShortcutFocusReason)
    }

    objectName: "customSearchInput"
    implicitHeight: 40
    radius: 5
    color: AppServices.theme.reading.field

    GoToVerse {
        id: logic

        chapterNumber: input.chapterNumber
        versesCount: input.versesCount
    }

    TextField {
        id: field

        objectName: "goToVerseField"
        Accessible.name: qsTr("Goto_aya")
        Accessible.description: logic.hint
        anchors.left: parent.left
        anchors.right: button.left
        anchors.leftMargin: 12
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        topPadding: 0
        bottomPadding: 0
        leftPadding: 0
        rightPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        font: AppServices.theme.bodySmall.font
        color: AppServices.theme.reading.ink
        placeholderText: logic.hint
        placeholderTextColor: AppServices.theme.reading.fieldHint
        selectByMouse: true
        background: null
        onAccepted: logic.goToRange(text)
    }

    AbstractButton {
        id: button

        objectName: "goToVerseButton"
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Goto_aya")
        anchors.right: parent.right
        width: parent.height
        height: parent.height
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: logic.goToRange(field.text)

        contentItem: Item {
            AppIcon {
                anchors.centerIn: parent
                name: "search"
                size: 22
                color: AppServices.theme.onPrimaryColor
            }
        }

        background: Rectangle {
            radius: 5
            color: button.down ? Qt.darker(AppServices.theme.primaryColor, 1.15) : AppServices.theme.primaryColor

            FocusRing {
                control: button
                radiusValue: 7
            }
        }
    }
}
