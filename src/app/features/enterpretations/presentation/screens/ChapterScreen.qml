import QtQuick
import QtQuick.Controls
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// A chapter: its introduction, the go-to-verse input and its ranges as cards. Every range has its
// place from the start (a placeholder until it is read), so the scroll bar spans the whole chapter;
// the ranges are read as their places come into view. Under the last range, arrows to the previous
// and the next chapter. A failed read shows a line with a retry button instead of the indicator.
Item {
    id: screen

    required property int chapterNumber
    readonly property alias watch: watch
    // What a screen reader hears first on the page.
    readonly property string heading: qsTr("a11y_chapter_heading").arg(chapterNumber)

    objectName: "chapterScreen"

    ChapterWatch {
        id: watch

        chapterNumber: screen.chapterNumber
    }

    FrameScheduler {
        onFrameDrawn: watch.firstFrameDrawn()
        Component.onCompleted: schedule()
    }

    DotsLoading {
        anchors.centerIn: parent
        visible: watch.loading
    }

    ErrorRetry {
        objectName: "chapterFailed"
        anchors.centerIn: parent
        width: parent.width
        visible: watch.chapterFailed
        textKey: "Read_failed"
        onRetryClicked: watch.retry()
    }

    PageKeys {
        flickable: chapterLoader.item as Flickable
        active: screen.visible && (AppServices.navigation ? AppServices.navigation.rootDepth : 1) < 2
        onNextRequested: if (watch.hasNextChapter) watch.goToNextChapter()
        onPreviousRequested: if (watch.hasPreviousChapter) watch.goToPreviousChapter()
        onGoToRequested: {
            const list = chapterLoader.item
            list.showStart()
            if (list.headerItem)
                list.headerItem.goToInput.focusField()
        }
        onBookmarkRequested: {
            const range = chapterLoader.item.rangeToActOn()
            if (range)
                Bookmarks.toggle(range)
        }
        onNoteRequested: {
            const range = chapterLoader.item.rangeToActOn()
            if (range)
                Notes.openEditor(range)
        }
    }

    // Built once the chapter is read, so the list starts with its whole introduction in place.
    Loader {
        id: chapterLoader

        anchors.fill: parent
        active: !watch.loading && watch.hasChapter
        // qmllint disable unqualified
        sourceComponent: ListView {
            id: list

            objectName: "chapterList"
            clip: true
            topMargin: 20
            bottomMargin: 20
            // Cards off screen are let go, so a chapter read to its end keeps only what is near the view.
            cacheBuffer: 800
            boundsBehavior: Flickable.StopAtBounds
            model: watch.ranges

            // Where the reader took the view to the very end, it stays there while the cards read in
            // turn out taller than their places; any other move lets it go.
            property bool followsEnd: false

            // The view's measures, for the watch's rules.
            readonly property real readingLine: watch.readingLine(contentY, height)
            readonly property real introductionEnd: originY + (headerItem ? headerItem.height : 0)
            function rowAt(y: real): int { return indexAt(width / 2, y) }
            function rangeInView() { return watch.rangeAt(rowAt(readingLine)) }
            function rowToActOn(line: real): int {
                return watch.rowToActOn(rowAt(line), line, introductionEnd, contentY + height)
            }
            function rangeToActOn() { return watch.rangeAt(rowToActOn(readingLine)) }
            function showStart() { contentY = watch.startY(originY, topMargin) }
            function measured() {
                watch.scrolled(contentY, originY, topMargin, bottomMargin, contentHeight, height)
            }

            onContentYChanged: {
                measured()
                watch.viewMoved()
            }
            Component.onCompleted: watch.viewMoved()

            Connections {
                target: watch
                function onPlaceDue() {
                    if (list.visible)
                        watch.keepPlace(list.rowAt(list.readingLine), list.readingLine, list.introductionEnd)
                }
            }

            // A page that leaves the content short of the trigger distance asks for the next at once.
            onContentHeightChanged: {
                if (followsEnd && !moving && !atYEnd)
                    contentY = originY + contentHeight + bottomMargin - height
                measured()
            }
            onHeightChanged: measured()
            onMovementEnded: followsEnd = atYEnd

            ScrollBar.vertical: ScrollBar {
                objectName: "chapterScrollBar"
                Accessible.name: qsTr("a11y_scroll_bar")
                onPressedChanged: if (!pressed) list.followsEnd = list.atYEnd
            }

            // The card being recited is kept in view; Space and the media keys play or pause.
            RecitationFollower {
                id: follower

                model: list.model
                onPositionRequested: row => list.positionViewAtIndex(row, ListView.Center)
                onVerseRequested: (row, placeAnyway) => {
                    const mark = follower.recitedVerseIn(list.itemAtIndex(row))
                    if (!mark)
                        return
                    const top = mark.mapToItem(list.contentItem, 0, 0).y
                    list.contentY = follower.verseViewY(top, top + mark.height, list.contentY, list.height,
                                                        list.originY, list.contentHeight, placeAnyway)
                }
            }
            // Dragging, flicking and the wheel start a movement; positioning the view does not.
            onMovementStarted: follower.readerScrolled()

            Shortcut {
                sequences: ["Media Play", "Media Pause", "Toggle Media Play/Pause"]
                enabled: screen.visible
                onActivated: follower.togglePlay(list.rowToActOn(watch.playLine(list.contentY, list.height)))
            }
            Shortcut {
                sequence: "Space"
                // A button with the keyboard's focus takes Space itself, as a click.
                enabled: screen.visible && !(screen.Window.activeFocusItem as AbstractButton)
                onActivated: follower.togglePlay(list.rowToActOn(watch.playLine(list.contentY, list.height)))
            }

            header: Item {
                readonly property alias goToInput: goToInput

                width: list.width
                height: top.implicitHeight
                // The header grows after the list is built (the resume offer arrives, the introduction
                // re-wraps): a view that was at the start is taken back to it once the list has placed
                // the header anew; a reader who had moved on stays where they are.
                property real previousHeight: 0

                onHeightChanged: {
                    if (!list.moving && watch.wasAtStart(list.contentY, list.topMargin, previousHeight))
                        Qt.callLater(list.showStart)
                    previousHeight = height
                }

                Column {
                    id: top

                    x: 20
                    width: parent.width - 40

                    ResumeBar {
                        id: resumeBar

                        width: parent.width
                    }

                    // Room for the introduction's title label, which rises above its card.
                    Item {
                        width: 1
                        height: resumeBar.visible ? 16 : 0
                    }

                    ChapterInformation {
                        width: parent.width
                        title: watch.introductionTitle
                        content: watch.introductionContent
                    }

                    ChapterDownloadRow {
                        topPadding: 10
                        chapterNumber: screen.chapterNumber
                        versesCount: watch.versesCount
                    }

                    Item {
                        width: 1
                        height: 20
                    }

                    CustomSearchInput {
                        id: goToInput

                        width: parent.width
                        chapterNumber: screen.chapterNumber
                        versesCount: watch.versesCount
                    }

                    Item {
                        width: 1
                        height: 20
                    }
                }
            }

            delegate: Item {
                id: row

                required property int index
                required property rangeCard range
                required property bool loaded

                objectName: loaded ? "chapterRangeSlot" : "chapterRangePlaceholder"
                width: ListView.view.width
                height: loaded ? (card.item ? (card.item as Item).implicitHeight : 0) + 16 : watch.placeholderHeight

                Component.onCompleted: if (!loaded) watch.rowShown(index)

                Loader {
                    id: card

                    x: 20
                    width: parent.width - 40
                    active: row.loaded
                    sourceComponent: RangeDetails {
                        width: card.width
                        range: row.range
                    }
                }

                // A place not read yet: the loading indicator, or where the reading stopped, the failure.
                DotsLoading {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !row.loaded && !watch.failed
                }

                ErrorRetry {
                    objectName: "chapterPageFailed"
                    width: parent.width
                    visible: !row.loaded && watch.failed && row.index === watch.offset
                    textKey: "Read_failed"
                    onRetryClicked: watch.retry()
                }
            }

            footer: Item {
                width: list.width
                height: watch.failed ? failure.implicitHeight : watch.isEnd ? arrows.implicitHeight : more.implicitHeight

                DotsLoading {
                    id: more

                    objectName: "moreLoading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !watch.isEnd && !watch.failed
                }

                ErrorRetry {
                    id: failure

                    objectName: "chapterPageFailed"
                    width: parent.width
                    visible: watch.failed
                    textKey: "Read_failed"
                    onRetryClicked: watch.retry()
                }

                Row {
                    id: arrows

                    objectName: "chapterArrows"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: watch.isEnd
                    spacing: 50

                    ShellIconButton {
                        objectName: "previousChapterButton"
                        iconName: "arrow_back"
                        label: qsTr("Previous")
                        enabled: watch.hasPreviousChapter
                        iconColor: enabled ? AppServices.theme.primaryColor : AppServices.theme.reading.disabledIcon
                        hoverColor: AppServices.theme.reading.hover
                        rippleColor: AppServices.theme.reading.ripple
                        onClicked: watch.goToPreviousChapter()
                    }

                    ShellIconButton {
                        objectName: "nextChapterButton"
                        iconName: "arrow_forward"
                        enabled: watch.hasNextChapter
                        iconColor: enabled ? AppServices.theme.primaryColor : AppServices.theme.reading.disabledIcon
                        hoverColor: AppServices.theme.reading.hover
                        rippleColor: AppServices.theme.reading.ripple
                        onClicked: watch.goToNextChapter()
                    }
                }
            }
        }
        // qmllint enable unqualified
    }
}
