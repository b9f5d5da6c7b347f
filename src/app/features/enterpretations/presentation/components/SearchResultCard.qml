import QtQuick
import Mirvale

// STAND-IN for the range card (RangeDetails): only the subject and the translation, so the search
// results can be shown before the shared card exists. The search screen prefers RangeDetails.
Rectangle {
    id: card

    required property var range
    readonly property var theme: AppServices.theme

    objectName: "searchResultCard"
    implicitHeight: column.implicitHeight + 20
    radius: 10
    color: "#FFF8EC"

    Column {
        id: column

        x: 10
        y: 10
        width: card.width - 20
        spacing: 10

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(310, parent.width)
            height: subject.implicitHeight + 16
            radius: 20
            color: card.theme.primaryColor

            Text {
                id: subject

                objectName: "searchResultSubject"
                anchors.centerIn: parent
                width: parent.width - 32
                text: card.range.subject || ""
                textFormat: Text.StyledText
                color: "white"
                font: card.theme.bodyLarge.withWeight(500).font
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }

        Text {
            objectName: "searchResultTranslation"
            width: parent.width
            text: card.range.translation || ""
            textFormat: Text.RichText
            color: Qt.rgba(0, 0, 0, 0.87)
            font: card.theme.bodyLarge.scaled(FontSize.notifier.multiplier).font
            wrapMode: Text.Wrap
        }
    }
}
