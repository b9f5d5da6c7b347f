import QtQuick
import QtQuick.Controls
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: the lines that make one say so.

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
            watch.showStart(list)
            if (list.headerItem)
                list.headerItem.goToInput.focusField()
        }
        onBookmarkRequested: {
            const range = watch.rangeToActOn(chapterLoader.item)
            if (range)
                Bookmarks.toggle(range)
        }
    }

    // Built once the chapter is read, so the list starts with its whole introduction in place.
    Loader {
        id: chapterLoader

        anchors.fill: parent
        active: !watch.loading && watch.hasChapter
        sourceComponent: ListView {
            id: list

            objectName: "chapterList"
            clip: true
            topMargin: 20
            bottomMargin: 20
            // Cards off screen are let go, so a chapter read to its end keeps only what is near the view.
            cacheBuffer: 800
            boundsBehavior: Flickable.StopAtBounds
            model: watch.ranges // qmllint disable unqualified

            // Where the reader took the view to the very end, it stays there while the cards read in
            // turn out taller than their places; any other move lets it go.
            property bool followsEnd: false

            onContentYChanged: {
                watch.scrolled(list) // qmllint disable unqualified
                watch.viewMoved(list) // qmllint disable unqualified
            }
            Component.onCompleted: watch.viewMoved(list) // qmllint disable unqualified

            // A page that leaves the content short of the trigger distance asks for the next at once.
            onContentHeightChanged: {
                if (followsEnd && !moving && !atYEnd)
                    contentY = originY + contentHeight + bottomMargin - height
                watch.scrolled(list) // qmllint disable unqualified
            }
            onHeightChanged: watch.scrolled(list) // qmllint disable unqualified
            onMovementEnded: followsEnd = atYEnd

            ScrollBar.vertical: ScrollBar {
                objectName: "chapterScrollBar"
                Accessible.name: qsTr("a11y_scroll_bar")
                onPressedChanged: if (!pressed) list.followsEnd = list.atYEnd
            }

            // The card being recited is kept in view; Space and the media keys play or pause.
            RecitationFollower {
                id: follower

                list: list
            }

            Shortcut {
                sequences: ["Media Play", "Media Pause", "Toggle Media Play/Pause"]
                enabled: screen.visible // qmllint disable unqualified
                onActivated: follower.togglePlay()
            }
            Shortcut {
                sequence: "Space"
                // A button with the keyboard's focus takes Space itself, as a click.
                enabled: screen.visible && !(screen.Window.activeFocusItem as AbstractButton) // qmllint disable unqualified
                onActivated: follower.togglePlay()
            }

            header: Item {
                readonly property alias goToInput: goToInput

                width: list.width // qmllint disable unqualified
                height: top.implicitHeight
                // The header grows after the list is built; the watch keeps a view that was at the
                // start there.
                property real previousHeight: 0

                onHeightChanged: {
                    watch.headerResized(list, previousHeight) // qmllint disable unqualified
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
                        title: watch.introductionTitle // qmllint disable unqualified
                        content: watch.introductionContent // qmllint disable unqualified
                    }

                    ChapterDownloadRow {
                        topPadding: 10
                        chapterNumber: screen.chapterNumber // qmllint disable unqualified
                        versesCount: watch.versesCount // qmllint disable unqualified
                    }

                    Item {
                        width: 1
                        height: 20
                    }

                    CustomSearchInput {
                        id: goToInput

                        width: parent.width
                        chapterNumber: screen.chapterNumber // qmllint disable unqualified
                        versesCount: watch.versesCount // qmllint disable unqualified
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
                required property var range
                required property bool loaded

                objectName: loaded ? "chapterRangeSlot" : "chapterRangePlaceholder"
                width: ListView.view.width
                height: loaded ? (card.item ? (card.item as Item).implicitHeight : 0) + 16 : watch.placeholderHeight // qmllint disable unqualified

                Component.onCompleted: if (!loaded) watch.rowShown(index) // qmllint disable unqualified

                Loader {
                    id: card

                    x: 20
                    width: parent.width - 40
                    active: row.loaded
                    sourceComponent: RangeDetails {
                        width: card.width // qmllint disable unqualified
                        range: row.range // qmllint disable unqualified
                    }
                }

                // A place not read yet: the loading indicator, or where the reading stopped, the failure.
                DotsLoading {
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !row.loaded && !watch.failed // qmllint disable unqualified
                }

                ErrorRetry {
                    objectName: "chapterPageFailed"
                    width: parent.width
                    visible: !row.loaded && watch.failed && row.index === watch.offset // qmllint disable unqualified
                    textKey: "Read_failed"
                    onRetryClicked: watch.retry() // qmllint disable unqualified
                }
            }

            footer: Item {
                width: list.width // qmllint disable unqualified
                height: watch.failed ? failure.implicitHeight : watch.isEnd ? arrows.implicitHeight : more.implicitHeight // qmllint disable unqualified

                DotsLoading {
                    id: more

                    objectName: "moreLoading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !watch.isEnd && !watch.failed // qmllint disable unqualified
                }

                ErrorRetry {
                    id: failure

                    objectName: "chapterPageFailed"
                    width: parent.width
                    visible: watch.failed // qmllint disable unqualified
                    textKey: "Read_failed"
                    onRetryClicked: watch.retry() // qmllint disable unqualified
                }

                Row {
                    id: arrows

                    objectName: "chapterArrows"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: watch.isEnd // qmllint disable unqualified
                    spacing: 50

                    ShellIconButton {
                        objectName: "previousChapterButton"
                        iconName: "arrow_back"
                        label: qsTr("Previous")
                        enabled: watch.hasPreviousChapter // qmllint disable unqualified
                        iconColor: enabled ? AppServices.theme.primaryColor : AppServices.theme.reading.disabledIcon
                        hoverColor: AppServices.theme.reading.hover
                        rippleColor: AppServices.theme.reading.ripple
                        onClicked: watch.goToPreviousChapter() // qmllint disable unqualified
                    }

                    ShellIconButton {
                        objectName: "nextChapterButton"
                        iconName: "arrow_forward"
                        enabled: watch.hasNextChapter // qmllint disable unqualified
                        iconColor: enabled ? AppServices.theme.primaryColor : AppServices.theme.reading.disabledIcon
                        hoverColor: AppServices.theme.reading.hover
                        rippleColor: AppServices.theme.reading.ripple
                        onClicked: watch.goToNextChapter() // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
