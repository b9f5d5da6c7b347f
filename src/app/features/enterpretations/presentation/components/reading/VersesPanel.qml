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
    readonly property var theme: AppServices.theme
    readonly property real multiplier: FontSize.multiplier
    // The Arabic has a size of its own on top of the reading text's.
    readonly property real arabicFactor: ArabicSize.factor
    readonly property real verseSize: theme.headlineLarge.size * multiplier * arabicFactor
    readonly property color ink: theme.reading.ink
    readonly property alias model: verses

    objectName: "versesPanel"
    spacing: 10

    VersesPanelModel {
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
                objectName: "versesParagraph"
                width: parent.width
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignJustify
                text: verses.paragraph
                color: panel.ink
                font: panel.theme.titleLarge.withFamily("hafs").font

                SelectionLayer {
                    text: parent
                }
            }
        }
    }

    AbstractButton {
        id: play

        objectName: "playButton"
        Accessible.role: Accessible.Button
        Accessible.name: AppServices.t(verses.playing ? "a11y_stop_recitation" : "a11y_recite_range")
        width: 80
        height: 30
        hoverEnabled: true
        focusPolicy: Qt.NoFocus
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
                name: verses.playing ? "stop" : "play_arrow"
                size: 22
                color: panel.ink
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
        }
    }
}
