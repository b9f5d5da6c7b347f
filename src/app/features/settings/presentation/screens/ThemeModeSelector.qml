import QtQuick
import QtQuick.Controls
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

            Button {
                required property int index
                required property string modelData
                readonly property bool chosen: selector.notifier && selector.notifier.mode === index

                objectName: "themeMode" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: AppServices.t(modelData)
                checkable: true
                checked: chosen
                highlighted: chosen
                flat: !chosen
                Accessible.name: text
                onClicked: if (selector.notifier) selector.notifier.select(index)
            }
        }
    }
}
