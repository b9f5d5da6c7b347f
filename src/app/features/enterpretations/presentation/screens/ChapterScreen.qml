import QtQuick
import QtQuick.Controls
import Mirvale

// A chapter: its introduction, the go-to-verse input and its ranges as cards, paged in as the reader
// scrolls; under the last range, arrows to the previous and the next chapter.
Item {
    id: screen

    required property int chapterNumber
    readonly property alias watch: watch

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

    // Built once the chapter is read, so the list starts with its whole introduction in place.
    Loader {
        anchors.fill: parent
        active: !watch.loading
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

            onContentYChanged: watch.scrolled(list)
            // A page that leaves the content short of the trigger distance asks for the next at once.
            onContentHeightChanged: watch.scrolled(list)
            onHeightChanged: watch.scrolled(list)

            ScrollBar.vertical: ScrollBar {}

            header: Item {
                width: list.width
                height: top.implicitHeight

                Column {
                    id: top

                    x: 20
                    width: parent.width - 40

                    ChapterInformation {
                        width: parent.width
                        title: watch.introductionTitle
                        content: watch.introductionContent
                    }

                    Item {
                        width: 1
                        height: 20
                    }

                    CustomSearchInput {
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

                required property var range

                width: ListView.view.width
                height: card.implicitHeight + 16

                RangeDetails {
                    id: card

                    x: 20
                    width: parent.width - 40
                    range: row.range
                }
            }

            footer: Item {
                width: list.width
                height: watch.isEnd ? arrows.implicitHeight : more.implicitHeight

                DotsLoading {
                    id: more

                    objectName: "moreLoading"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !watch.isEnd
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
                        enabled: watch.hasPreviousChapter
                        iconColor: enabled ? AppServices.theme.primaryColor : "#61000000"
                        hoverColor: Qt.rgba(0, 0, 0, 0.05)
                        rippleColor: Qt.rgba(0, 0, 0, 0.12)
                        onClicked: watch.goToPreviousChapter()
                    }

                    ShellIconButton {
                        objectName: "nextChapterButton"
                        iconName: "arrow_forward"
                        enabled: watch.hasNextChapter
                        iconColor: enabled ? AppServices.theme.primaryColor : "#61000000"
                        hoverColor: Qt.rgba(0, 0, 0, 0.05)
                        rippleColor: Qt.rgba(0, 0, 0, 0.12)
                        onClicked: watch.goToNextChapter()
                    }
                }
            }
        }
    }
}
