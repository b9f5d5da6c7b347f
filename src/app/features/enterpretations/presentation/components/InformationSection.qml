import QtQuick
import Mirvale

// One commentary text of a range card: an optional title label over the text, rendered as HTML.
// `html` is the stored text as RangeCard::sectionHtml made it renderable.
Rectangle {
    id: section

    required property string title
    required property string html
    readonly property var theme: AppServices.theme
    readonly property real multiplier: FontSize.notifier ? FontSize.notifier.multiplier : 1
    readonly property color ink: theme.reading.ink

    objectName: "informationSection"
    implicitHeight: column.implicitHeight + 2 * column.y
    color: theme.reading.section
    border.color: theme.reading.sectionBorder
    border.width: 1
    radius: 10

    Column {
        id: column

        x: 8
        y: 8
        width: parent.width - 2 * x

        Item {
            visible: section.title !== ""
            width: 1
            height: 10
        }

        Rectangle {
            objectName: "sectionTitle"
            visible: section.title !== ""
            width: Math.min(parent.width, titleText.implicitWidth + 24)
            height: 28
            radius: 14
            color: section.theme.reading.sectionTitle

            Text {
                id: titleText

                objectName: "sectionTitleText"
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: section.title
                color: section.ink
                font: section.theme.titleSmall.withFamily("dubai").font
                lineHeightMode: Text.FixedHeight
                lineHeight: section.theme.titleSmall.size * 1.5
                // Shrinks a title too long for its label.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 6
            }
        }

        Item {
            visible: section.title !== ""
            width: 1
            height: 20
        }

        FontMetrics {
            id: contentMetrics

            font: content.font
        }

        Text {
            id: content

            objectName: "sectionContent"
            width: parent.width
            textFormat: Text.RichText
            wrapMode: Text.Wrap
            // Qt's HTML renderer ignores the div's "text-align:justify"; the item justifies instead.
            horizontalAlignment: Text.AlignJustify
            text: section.html
            color: section.ink
            font: section.theme.bodyLarge.scaled(section.multiplier).font
            lineHeightMode: Text.FixedHeight
            lineHeight: section.theme.bodyLarge.size * section.multiplier * 1.8
            // Rich text gives its last line only the font's own height; the rest of its line height
            // goes below it, as every other line has.
            bottomPadding: Math.max(0, lineHeight - contentMetrics.height)
            onLinkActivated: link => ReadingActions.openLink(link)

            HoverHandler {
                cursorShape: content.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
            }

            SelectionLayer {
                text: content
            }
        }
    }
}
