import QtQuick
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

            Rectangle {
                id: choice

                required property int index
                readonly property bool chosen: selector.notifier && selector.notifier.step === choice.index

                objectName: "arabicSize" + choice.index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: choiceText.implicitHeight + 12
                radius: 4
                color: chosen ? selector.accent : "#ECECEC"
                activeFocusOnTab: true
                Accessible.role: Accessible.RadioButton
                Accessible.name: AppServices.t("arabic_size") + " " + (choice.index + 1)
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
                    text: "ع"
                    color: choice.chosen ? "white" : "#707289"
                    font.family: "hafs"
                    font.pixelSize: 14 + 3 * choice.index
                }
            }
        }
    }
}
