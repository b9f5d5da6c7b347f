import QtQuick
import Mirvale

// The "Sura" header and one row per chapter; the chapter being read is marked in amber.
Column {
    id: menu

    required property DrawerController controller
    readonly property var theme: AppServices.theme

    objectName: "chaptersMenu"

    Rectangle {
        objectName: "chaptersHeader"
        width: menu.width
        height: 48
        color: "#3F5060"

        Text {
            x: 8
            y: 24
            width: parent.width - 16
            text: AppServices.t("Sura")
            color: "white"
            font: menu.theme.titleMedium.withWeight(700).font
        }
    }

    Repeater {
        model: menu.controller.chapterCount

        DrawerRow {
            id: chapterRow

            required property int index
            readonly property int chapterNumber: index + 1
            readonly property bool current: chapterNumber === menu.controller.chapterNumber
            readonly property string label: menu.controller.chapterRowPrefix(chapterNumber)
            readonly property string arabicName: menu.controller.arabicName(chapterNumber)

            objectName: "chapterRow" + chapterNumber
            width: menu.width
            minimumHeight: 51
            color: current ? "#E49423" : "#3F5060"

            contentItem: Text {
                objectName: "chapterRowText"
                text: menu.controller.chapterRowHtml(chapterRow.chapterNumber)
                textFormat: Text.RichText
                wrapMode: Text.Wrap
                verticalAlignment: Text.AlignVCenter
                color: chapterRow.current ? "#DE000000" : "white"
                font: menu.theme.bodyMedium.withWeight(600).font
                // The theme's line height, whatever the fallback fonts' own line spacing.
                lineHeightMode: Text.FixedHeight
                lineHeight: menu.theme.bodyMedium.lineHeightPixels
            }

            onClicked: menu.controller.openChapter(chapterNumber)
        }
    }
}
