import QtQuick
import QtQuick.Layouts
import Mirvale

// The page colours: light (the default), dark, or as the system has them.
ColumnLayout {
    id: selector

    readonly property var theme: AppServices.theme
    readonly property var notifier: ThemeSetting.notifier
    // The sheet's own maroon.
    property color accent: "#800000"

    objectName: "themeModeSelector"
    spacing: 8

    Text {
        text: AppServices.t("theme")
        color: selector.accent
        font.family: selector.theme.titleLarge.family
        font.pixelSize: selector.theme.titleLarge.size
        font.weight: Font.Bold
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 4

        Repeater {
            model: ["theme_light", "theme_dark", "theme_system"]

            Rectangle {
                id: choice

                required property int index
                required property string modelData
                readonly property bool chosen: selector.notifier && selector.notifier.mode === choice.index

                objectName: "themeMode" + choice.index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: choiceText.implicitHeight + 12
                radius: 4
                color: chosen ? selector.accent : "#ECECEC"
                activeFocusOnTab: true
                Accessible.role: Accessible.RadioButton
                Accessible.name: AppServices.t(choice.modelData)
                Accessible.checked: chosen
                Keys.onSpacePressed: if (selector.notifier) selector.notifier.select(choice.index)
                Keys.onReturnPressed: if (selector.notifier) selector.notifier.select(choice.index)

                TapHandler {
                    onTapped: if (selector.notifier) selector.notifier.select(choice.index)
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
                    text: AppServices.t(choice.modelData)
                    color: choice.chosen ? "white" : "#707289"
                    font.family: selector.theme.bodyMedium.family
                    font.pixelSize: selector.theme.bodyMedium.size
                }
            }
        }
    }
}
