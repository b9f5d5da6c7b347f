import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirvale

// A range's verses in Arabic, each followed by its number, with the recitation button under them.
// `spotlightVerse` (the verse a reader went to) is highlighted for a moment, then fades.
Column {
    id: panel

    required property int rangeId
    property int spotlightVerse: 0
    // In a search result: the query, marked in the verses.
    property string matchQuery: ""
    readonly property lightTheme theme: AppServices.theme
    readonly property real multiplier: FontSize.multiplier
    // The Arabic has a size of its own on top of the reading text's.
    readonly property real arabicFactor: ArabicSize.factor
    readonly property real verseSize: theme.headlineLarge.size * multiplier * arabicFactor
    readonly property color ink: theme.reading.ink
    readonly property alias model: verses

    objectName: "versesPanel"
    spacing: 10

    VersesPanelWatch {
        id: verses

        // A 64-bit integer, a type qmllint 6.4 does not know.
        rangeId: panel.rangeId // qmllint disable type
        fontPixelSize: panel.verseSize
        spotlightVerse: panel.spotlightVerse
        matchQuery: panel.matchQuery
        highlightColor: panel.theme.reading.highlight
        highlightInk: panel.theme.reading.highlightInk
        onSpotlightStarted: spotlightFade.restart()
    }

    SequentialAnimation {
        id: spotlightFade

        PauseAnimation {
            duration: 2000
        }
        NumberAnimation {
            target: verses
            property: "spotlightStrength"
            to: 0
            duration: 800
            easing.type: Easing.InOutQuad
        }
    }

    Rectangle {
        objectName: "versesBox"
        width: panel.width
        height: box.implicitHeight + 2 * box.y
        radius: 10
        color: panel.theme.reading.versesBox

        VerseReadingList {
            rangeId: panel.rangeId
        }

        Column {
            id: box

            x: 12
            y: 10
            width: parent.width - 2 * x
            spacing: 4

            Text {
                objectName: "invocationLine"
                visible: verses.showsInvocation
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: verses.invocation
                color: panel.ink
                font: panel.theme.headlineLarge.withFamily("hafs").withWeight(900).withSize(panel.verseSize).font

                SelectionLayer {
                    text: parent
                }
            }

            Text {
                id: paragraph

                // The verse the keyboard is on (Tab to the verses, arrows, Enter recites from it).
                property int keyVerse: 0
                property int clickedVerse: 0

                objectName: "versesParagraph"
                width: parent.width
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignJustify
                text: verses.paragraph
                color: panel.ink
                font: panel.theme.titleLarge.withFamily("hafs").font
                activeFocusOnTab: verses.verseCount > 0
                // A reader hears the verse the arrows are on.
                Accessible.role: Accessible.Paragraph
                Accessible.name: activeFocus && keyVerse > 0 ? qsTr("a11y_verse").arg(keyVerse) : qsTr("a11y_verses")
                Accessible.description: qsTr("a11y_verses_keys")
                // The arrows move from verse to verse, before the page's scrolling shortcuts take them.
                Keys.onShortcutOverride: event => event.accepted = event.modifiers === Qt.NoModifier
                                                                   && (event.key === Qt.Key_Up || event.key === Qt.Key_Down
                                                                       || event.key === Qt.Key_Left || event.key === Qt.Key_Right)
                onActiveFocusChanged: if (activeFocus)
                                          keyVerse = verses.recitedVerse > 0 ? verses.recitedVerse : verses.neighbourVerse(keyVerse, 0)
                // Right to left: the next verse is to the left and below.
                Keys.onLeftPressed: keyVerse = verses.neighbourVerse(keyVerse, 1)
                Keys.onDownPressed: keyVerse = verses.neighbourVerse(keyVerse, 1)
                Keys.onRightPressed: keyVerse = verses.neighbourVerse(keyVerse, -1)
                Keys.onUpPressed: keyVerse = verses.neighbourVerse(keyVerse, -1)
                Keys.onReturnPressed: verses.playFrom(keyVerse)
                Keys.onEnterPressed: verses.playFrom(keyVerse)

                SelectionLayer {
                    id: selection

                    text: parent
                    // A click that selects nothing recites from the verse under it.
                    passesClicks: true
                    onClicked: at => {
                        paragraph.clickedVerse = verses.verseAt(at.x, at.y, paragraph.width, paragraph.font)
                        reciteClicked.restart()
                    }
                }

                // A second click would make a double-click, which selects a word: the recitation waits
                // that long, and does not start once a word is selected (it would set the text anew).
                Timer {
                    id: reciteClicked

                    interval: verses.doubleClickMs
                    onTriggered: if (((selection.edit as TextEdit)?.selectedText ?? "") === "")
                                     verses.playFrom(paragraph.clickedVerse)
                }

                // Where the recited verse lies, for the page to keep it in view.
                Item {
                    readonly property rect bounds: verses.recitedVerse > 0 && paragraph.width > 0
                                                   ? verses.verseBounds(verses.recitedVerse, paragraph.width, paragraph.font)
                                                   : Qt.rect(0, 0, 0, 0)

                    objectName: "recitedVerse"
                    visible: bounds.height > 0
                    x: bounds.x
                    y: bounds.y
                    width: bounds.width
                    height: bounds.height
                }

                Rectangle {
                    readonly property rect bounds: paragraph.activeFocus && paragraph.keyVerse > 0
                                                   ? verses.verseBounds(paragraph.keyVerse, paragraph.width, paragraph.font)
                                                   : Qt.rect(0, 0, 0, 0)

                    objectName: "verseFocus"
                    visible: bounds.height > 0
                    x: bounds.x - 3
                    y: bounds.y
                    width: bounds.width + 6
                    height: bounds.height
                    radius: 6
                    color: "transparent"
                    border.width: 2
                    border.color: panel.theme.reading.focusRing
                }
            }
        }
    }

    AbstractButton {
        id: play

        objectName: "playButton"
        Accessible.role: Accessible.Button
        Accessible.name: qsTr(verses.playing ? "a11y_stop_recitation" : "a11y_recite_range")
        width: 80
        height: 30
        hoverEnabled: true
        focusPolicy: Qt.TabFocus
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: verses.toggle()

        // Beside the button, outside its own width, so the panel's layout stays as it was.
        RecitationControls {
            x: play.width + 8
            anchors.verticalCenter: parent.verticalCenter
            ink: panel.ink
        }

        contentItem: Item {
            AppIcon {
                anchors.centerIn: parent
                objectName: verses.playing ? "stopIcon" : "playIcon"
                visible: !verses.waiting
                name: verses.playing ? "stop" : "play_arrow"
                size: 22
                color: panel.ink
            }
            // The first verse's file is on its way.
            BusyIndicator {
                objectName: "playLoading"
                anchors.centerIn: parent
                width: 26
                height: 26
                padding: 0
                visible: verses.waiting
                running: visible
                Material.accent: panel.theme.primaryColor
            }
        }

        background: Rectangle {
            radius: 15
            color: play.hovered ? panel.theme.reading.buttonHover : panel.theme.reading.button
            border.color: panel.theme.reading.buttonBorder
            border.width: 1

            InkRipple {
                anchors.fill: parent
                clipRadius: 15
                control: play
                color: panel.theme.reading.ripple
            }

            FocusRing {
                control: play
                radiusValue: 17
            }
        }
    }
}
