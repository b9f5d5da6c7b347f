import QtQuick
import Mirvale

// The chapter's introduction card: the content as stored, with the title on a label straddling the
// card's upper edge. The content follows the reader's text size; the title does not.
Item {
    id: information

    required property string title
    required property string content
    readonly property lightTheme theme: AppServices.theme
    readonly property real multiplier: FontSize.multiplier
    readonly property color ink: theme.reading.ink

    objectName: "chapterInformation"
    Accessible.role: Accessible.StaticText
    Accessible.name: AccessibleText.section(title, content)
    implicitHeight: card.y + card.height

    Rectangle {
        id: card

        y: 16
        width: parent.width
        height: contentText.implicitHeight + 2 * contentText.y
        radius: 10
        color: information.theme.reading.introduction
        border.color: information.theme.reading.introductionBorder

        Text {
            id: contentText

            objectName: "introductionContent"
            x: 16
            y: 16
            width: parent.width - 2 * x
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            text: information.content
            color: information.ink
            font: information.theme.bodyLarge.withFamily(information.theme.readingFamily).scaled(information.multiplier).font
            lineHeightMode: Text.FixedHeight
            lineHeight: information.theme.bodyLarge.size * information.multiplier * 1.8

            SelectionLayer {
                text: contentText
            }
        }
    }

    Rectangle {
        objectName: "introductionTitleLabel"
        anchors.horizontalCenter: parent.horizontalCenter
        y: card.y + contentText.y - 38
        width: Math.min(parent.width, titleText.implicitWidth + 40)
        height: 40
        radius: 20
        color: information.theme.reading.introductionTitle
        border.color: information.theme.primaryColor

        Text {
            id: titleText

            objectName: "introductionTitle"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 40)
            elide: Text.ElideRight
            text: information.title
            color: information.ink
            font: information.theme.titleLarge.withFamily(information.theme.readingFamily).withWeight(500).font
        }
    }
}
