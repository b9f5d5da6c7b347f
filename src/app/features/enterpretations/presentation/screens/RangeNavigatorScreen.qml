import QtQuick
import QtQuick.Controls
import Mirvale

// The "/range" page: one range at a time in one scrolling list. The arrows swap the range shown in
// place and bring the list back to its top. `spotlightVerse`, the verse a reader went to, is
// highlighted for a moment in the first range only.
Item {
    id: navigator

    required property int rangeId
    property int currentRangeId: rangeId
    property int spotlightVerse: 0
    readonly property alias scroller: scroller

    objectName: "rangeNavigatorScreen"

    // The range shown is the place to come back to.
    readonly property rangeCard shownRange: page.watch.range
    // What a screen reader hears first on the page.
    readonly property string heading: shownRange.subject
    onShownRangeChanged: if (shownRange.id !== 0)
                             Resume.record(shownRange.chapterNumber, shownRange.fromVerseNumber, shownRange.toVerseNumber)

    function changeRange(nextId) {
        spotlightVerse = 0
        currentRangeId = nextId
        afterChange.schedule()
    }

    Flickable {
        id: scroller

        objectName: "rangeScroller"
        anchors.fill: parent
        clip: true
        topMargin: 20
        bottomMargin: 20
        contentWidth: width
        contentHeight: page.height
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {
            Accessible.name: qsTr("a11y_scroll_bar")
        }

        RangeScreen {
            id: page

            x: 20
            width: scroller.width - 40
            rangeId: navigator.currentRangeId
            spotlightVerse: navigator.spotlightVerse
            scroller: scroller
            onRangeChangeRequested: nextId => navigator.changeRange(nextId)
        }
    }

    PageKeys {
        flickable: scroller
        active: navigator.visible && (AppServices.navigation ? AppServices.navigation.rootDepth : 1) < 2
        onNextRequested: if (page.watch.hasNextRange) navigator.changeRange(page.watch.nextRangeId())
        onPreviousRequested: if (page.watch.hasPrevRange) navigator.changeRange(page.watch.prevRangeId())
        onGoToRequested: {
            toTop.stop()
            scroller.contentY = scroller.originY - scroller.topMargin
            page.focusGoTo()
        }
        onBookmarkRequested: if (navigator.shownRange.id !== 0) Bookmarks.toggle(navigator.shownRange)
        onNoteRequested: if (navigator.shownRange.id !== 0) Notes.openEditor(navigator.shownRange)
    }

    FrameScheduler {
        id: afterChange

        onFrameDrawn: if (scroller.visible) toTop.restart()
    }

    NumberAnimation {
        id: toTop

        target: scroller
        property: "contentY"
        to: scroller.originY - scroller.topMargin
        duration: 300
        easing.type: Easing.BezierSpline
        // ease-out
        easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
    }
}
