import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Mirvale

// The Arabic verses' own size, on top of the text size above it: five steps, smaller to larger.
ColumnLayout {
    id: selector

    readonly property var theme: AppServices.theme
    readonly property var notifier: ArabicSize.notifier
    // The sheet's own maroon.
    property color accent: "#800000"

    objectName: "arabicSizeSelector"
    spacing: 8

    Text {
        text: AppServices.t("arabic_size")
        color: selector.accent
        font.family: selector.theme.titleLarge.family
        font.pixelSize: selector.theme.titleLarge.size
        font.weight: Font.Bold
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 4

        Repeater {
            model: selector.notifier ? selector.notifier.stepCount : 0

            Button {
                required property int index
                readonly property bool chosen: selector.notifier && selector.notifier.step === index

                objectName: "arabicSize" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                // The letter grows with the step it stands for.
                text: "ع"
                font.family: "hafs"
                font.pixelSize: 14 + 3 * index
                checkable: true
                checked: chosen
                highlighted: chosen
                flat: !chosen
                Accessible.name: AppServices.t("arabic_size") + " " + (index + 1)
                onClicked: if (selector.notifier) selector.notifier.select(index)
            }
        }
    }
}
