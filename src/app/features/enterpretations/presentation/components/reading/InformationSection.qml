import QtQuick
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// One commentary text of a range card: an optional title label over the text, rendered as HTML.
// `html` is the stored text as RangeCard::sectionHtml made it renderable; a long one also comes as
// `blocks` (RangeCard::sectionBlocks): the first is drawn with the card, the rest are made over the
// next frames, so a long commentary does not hold up the page.
Rectangle {
    id: section

    required property string title
    required property string html
    property var blocks: []
    // The card's range and which of its texts this is, for the reader's highlights in it.
    property var range: ({})
    property string kind: ""
    readonly property lightTheme theme: AppServices.theme
    readonly property real multiplier: FontSize.multiplier
    readonly property color ink: theme.reading.ink
    readonly property font contentFont: theme.bodyLarge.withFamily(theme.readingFamily).scaled(multiplier).font
    readonly property real contentLineHeight: theme.bodyLarge.size * multiplier * 1.8
    // Rich text gives its last line only the font's own height, in whole pixels; the rest of its line
    // height goes below it, as every other line has.
    readonly property real contentBottomPadding: Math.max(0, contentLineHeight - Math.ceil(contentMetrics.height))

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

            font: section.contentFont
        }

        // Each block of text is drawn only while it is near the view: the renderer leaves a block of
        // no opacity out of its batches, so a long commentary out of view is not uploaded nor drawn.
        // The text keeps its layout and height all the while.
        NearView {
            id: firstPlace

            width: parent.width
            height: content.height

            SectionText {
                id: content

                objectName: "sectionContent"
                opacity: firstPlace.near ? 1 : 0
                // The root is an InformationSection; qmllint 6.4 sees only the Rectangle it is built on.
                host: section // qmllint disable type
                blockIndex: 0
                text: sectionMarks.marked.length > 0 ? sectionMarks.marked[0] : ""
            }
        }

        Loader {
            objectName: "sectionRest"
            width: parent.width
            active: section.blocks.length > 1
            asynchronous: true

            // qmllint disable unqualified
            sourceComponent: Column {
                Repeater {
                    model: section.blocks.slice(1)

                    Column {
                        id: laterBlock

                        required property var modelData
                        required property int index

                        width: column.width

                        Item {
                            width: 1
                            height: laterBlock.modelData.gap
                        }

                        NearView {
                            id: laterPlace

                            width: parent.width
                            height: laterText.height

                            SectionText {
                                id: laterText

                                objectName: "sectionContentMore"
                                opacity: laterPlace.near ? 1 : 0
                                host: section
                                blockIndex: laterBlock.index + 1
                                text: sectionMarks.marked.length > blockIndex ? sectionMarks.marked[blockIndex] : ""
                            }
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }
    }

    SectionHighlights {
        id: sectionMarks

        range: section.range
        section: section.kind
        sources: section.blocks.length > 1 ? section.blocks.map(b => b.html) : [section.html]
        colours: section.theme.reading.studyHighlights
    }

    HighlightMenu {
        id: highlightMenu

        marks: sectionMarks
    }

    // qmllint disable unqualified
    component SectionText: Text {
        id: block

        required property InformationSection host
        required property int blockIndex
        // Which text of the range it shows, for finding it from outside.
        readonly property string sectionKind: host.kind

        width: parent.width
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        // Qt's HTML renderer ignores the div's "text-align:justify"; the item justifies instead.
        horizontalAlignment: Text.AlignJustify
        color: host.ink
        font: host.contentFont
        lineHeightMode: Text.FixedHeight
        lineHeight: host.contentLineHeight
        bottomPadding: host.contentBottomPadding
        onLinkActivated: link => ReadingActions.openLink(link)

        HoverHandler {
            cursorShape: block.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
        }

        SelectionLayer {
            id: layer

            text: block
            // A click on a highlight offers its colour, note and removal.
            passesClicks: sectionMarks.count > 0
            onClicked: at => {
                const edit = layer.edit as TextEdit
                const key = edit ? sectionMarks.at(block.blockIndex, edit.positionAt(at.x, at.y - edit.y)) : 0
                if (key !== 0)
                    highlightMenu.openAt(key, block.mapToItem(block.host, at.x, at.y))
            }
        }

        HighlightBar {
            selectionLayer: layer
            marks: sectionMarks
            block: block.blockIndex
        }

        // A highlight opened from the study list: once its block is drawn, the view around the card
        // shows it, a third of the way down when it was out of sight. The text item gives no place of
        // a character; its share of the block's text is near enough for that.
        readonly property bool reveals: sectionMarks.revealBlock === blockIndex
        onRevealsChanged: if (reveals) revealer.schedule()
        Component.onCompleted: if (reveals) revealer.schedule()

        FrameScheduler {
            id: revealer

            onFrameDrawn: {
                const scroller = ScrollReveal.scrollerOf(block) as Flickable
                if (!scroller || !block.reveals)
                    return
                const top = block.mapToItem(scroller.contentItem, 0, block.height * sectionMarks.revealShare).y
                scroller.contentY = ScrollReveal.contentYPlacing(scroller.contentY, scroller.height, top,
                                                                 block.host.contentLineHeight, 20, 1 / 3,
                                                                 scroller.originY, scroller.contentHeight,
                                                                 scroller.topMargin, scroller.bottomMargin)
                sectionMarks.revealed()
            }
        }
    }
    // qmllint enable unqualified
}
