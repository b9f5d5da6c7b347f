import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// The card of one commentary range: its subject (opens the range by itself), its verses with the
// recitation button, its translation, explanation and meaning, and the note, share, copy and
// bookmark actions.
// `range` is the range's card (id, subject, sections, …); the card keeps 20 free
// above it. `spotlightVerse` is the verse a reader went to, highlighted for a moment.
Item {
    id: card

    required property rangeCard range
    property int spotlightVerse: 0
    readonly property int rangeId: range.id
    readonly property lightTheme theme: AppServices.theme
    readonly property color ink: theme.reading.ink

    objectName: "rangeDetails"
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTr("a11y_card").arg(range.subject)
    implicitHeight: 20 + background.height

    BookmarkMark {
        id: bookmark

        range: card.range
    }

    Rectangle {
        id: background

        y: 20
        width: parent.width
        height: column.implicitHeight + 10
        radius: 10
        color: card.theme.reading.card

        Column {
            id: column

            x: 12
            width: parent.width - 2 * x

            Item {
                width: 1
                height: 10
            }

            AbstractButton {
                id: subject

                // Text, a gap of 20 and the icon, 16 inside either end; never wider than 310.
                readonly property real inset: 16

                objectName: "subjectButton"
                Accessible.role: Accessible.Button
                Accessible.name: card.range.subject
                Accessible.description: qsTr("a11y_open_range")
                anchors.horizontalCenter: parent.horizontalCenter
                implicitWidth: Math.min(310, subjectText.implicitWidth + 2 * inset + 20 + 22)
                width: Math.min(implicitWidth, parent.width)
                height: Math.max(40, subjectText.height + 12)
                hoverEnabled: true
                focusPolicy: Qt.TabFocus
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: ReadingActions.openRange(card.rangeId)

                contentItem: Item {}

                background: Rectangle {
                    radius: 20
                    color: card.theme.primaryColor

                    Rectangle {
                        anchors.fill: parent
                        radius: 20
                        color: subject.hovered ? card.theme.reading.onPrimaryHover : "transparent"
                    }

                    InkRipple {
                        anchors.fill: parent
                        clipRadius: 20
                        control: subject
                        color: card.theme.shell.barRipple
                    }

                    FocusRing {
                        control: subject
                        radiusValue: 22
                    }
                }

                Text {
                    id: subjectText

                    objectName: "subjectText"
                    x: subject.inset
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, subject.width - 2 * subject.inset - 20 - 22)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: card.range.subject
                    color: card.theme.reading.onPrimaryInk
                    font: card.theme.bodyLarge.withFamily(card.theme.readingFamily).withWeight(500).font
                    lineHeightMode: Text.FixedHeight
                    lineHeight: card.theme.bodyLarge.size * 1.2

                    // Selectable by a drag; a click still opens the range.
                    SelectionLayer {
                        text: subjectText
                        overPrimary: true
                        passesClicks: true
                        onClicked: subject.clicked()
                    }
                }

                AppIcon {
                    x: subjectText.x + subjectText.width + 20
                    anchors.verticalCenter: parent.verticalCenter
                    name: "open_in_new"
                    size: 22
                    color: card.theme.reading.onPrimaryInk
                }
            }

            Item {
                width: 1
                height: 10
            }

            VersesPanel {
                width: parent.width
                rangeId: card.rangeId
                spotlightVerse: card.spotlightVerse
                matchQuery: card.range.matchQuery
            }

            Item {
                width: 1
                height: 20
            }

            SectionReadingList {
                sections: card.range.sections
            }

            Repeater {
                model: card.range.sections

                // qmllint disable unqualified
                Column {
                    id: information

                    required property rangeSection modelData

                    width: column.width

                    InformationSection {
                        width: parent.width
                        title: information.modelData.title
                        html: information.modelData.html
                        blocks: information.modelData.blocks
                        range: card.range
                        kind: information.modelData.kind
                    }

                    Item {
                        width: 1
                        height: 8
                    }
                }
                // qmllint enable unqualified
            }

            Row {
                spacing: 10

                ShellIconButton {
                    objectName: "warningButton"
                    iconName: "warning"
                    iconSize: 30
                    iconColor: card.theme.primaryColor
                    hoverColor: card.theme.reading.hover
                    rippleColor: card.theme.reading.ripple
                    onClicked: ReadingActions.openNoteForm(card.rangeId)
                }

                ShellIconButton {
                    objectName: "shareButton"
                    iconName: "share"
                    iconSize: 26
                    iconColor: card.theme.reading.secondaryIcon
                    hoverColor: card.theme.reading.hover
                    rippleColor: card.theme.reading.ripple
                    onClicked: ReadingActions.share(card.rangeId, Qt.size(card.Window.width, card.Window.height))
                }

                ShellIconButton {
                    objectName: "copyButton"
                    iconName: "content_copy"
                    iconSize: 24
                    iconColor: card.theme.reading.secondaryIcon
                    hoverColor: card.theme.reading.hover
                    rippleColor: card.theme.reading.ripple
                    onClicked: RangeCopy.copy(card.rangeId, Qt.size(card.Window.width, card.Window.height))
                }

                ShellIconButton {
                    objectName: "noteButton"
                    iconName: "edit_note"
                    iconSize: 26
                    iconColor: card.theme.reading.secondaryIcon
                    hoverColor: card.theme.reading.hover
                    rippleColor: card.theme.reading.ripple
                    label: qsTr("Write_note")
                    onClicked: noteArea.open()
                }

                ShellIconButton {
                    objectName: "bookmarkButton"
                    iconName: bookmark.bookmarked ? "bookmark" : "bookmark_border"
                    iconSize: 26
                    iconColor: bookmark.bookmarked ? card.theme.primaryColor : card.theme.reading.secondaryIcon
                    hoverColor: card.theme.reading.hover
                    rippleColor: card.theme.reading.ripple
                    label: qsTr(bookmark.bookmarked ? "Remove_bookmark" : "Add_bookmark")
                    onClicked: bookmark.toggle()
                }
            }

            RangeNoteArea {
                id: noteArea

                objectName: "rangeNote"
                width: parent.width
                range: card.range
            }
        }
    }
}
