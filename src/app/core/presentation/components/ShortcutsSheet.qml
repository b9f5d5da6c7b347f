import QtQuick
import QtQuick.Layouts
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// Every keyboard shortcut with what it does, in a panel at the centre of the window.
Item {
    id: host

    readonly property lightTheme theme: AppServices.theme

    objectName: "shortcutsSheet"
    focus: true
    Component.onCompleted: forceActiveFocus()

    Rectangle {
        id: panel

        objectName: "shortcutsPanel"
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("shortcuts")
        anchors.centerIn: parent
        width: Math.min(560, host.width - 40)
        height: Math.min(column.implicitHeight + 32, host.height - 40)
        radius: 10
        color: host.theme.reading.sheet

        Flickable {
            anchors.fill: parent
            anchors.margins: 16
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: column

                width: parent.width
                spacing: 6

                RowLayout {
                    Layout.fillWidth: true

                    Text {
                        Layout.fillWidth: true
                        text: qsTr("shortcuts")
                        color: host.theme.reading.sheetInk
                        font: host.theme.headlineSmall.withWeight(700).font
                    }
                    ShellIconButton {
                        objectName: "shortcutsClose"
                        iconName: "close"
                        iconColor: host.theme.reading.sheetInk
                        hoverColor: host.theme.reading.hover
                        rippleColor: host.theme.reading.ripple
                        onClicked: AppServices.popBottomSheet()
                    }
                }

                Repeater {
                    model: KeyboardShortcuts.entries

                    // qmllint disable unqualified
                    RowLayout {
                        id: shortcut

                        required property var modelData

                        objectName: "shortcutRow_" + modelData.action
                        Layout.fillWidth: true
                        spacing: 16

                        Text {
                            objectName: "shortcutKeys"
                            Layout.preferredWidth: 150
                            text: shortcut.modelData.keys
                            color: host.theme.primaryColor
                            font: host.theme.bodyMedium.withWeight(700).withFamily("tahoma").font
                        }
                        Text {
                            objectName: "shortcutDescription"
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: shortcut.modelData.description
                            color: host.theme.reading.sheetInk
                            font: host.theme.bodyMedium.font
                        }
                    }
                    // qmllint enable unqualified
                }
            }
        }
    }
}
