import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Mirvale

// Qt 6.4's qmllint cannot follow an id into a component (a delegate, a loader's component, an inline
// component) and takes such a use for unqualified access: each component that does is fenced off.

// One range inside its navigator's list: the go-to-verse input, the chapter title button, the card,
// and arrows to the neighbouring ranges of the same chapter once those are known. A failed read
// shows a line with a retry button: in place of the page, or of the arrows when the range is shown.
Item {
    id: page

    required property int rangeId
    required property Flickable scroller
    property int spotlightVerse: 0
    readonly property alias watch: watch

    // The navigator's range-change callback.
    signal rangeChangeRequested(int rangeId)

    function focusGoTo() {
        if (content.item)
            // The loaded column's own alias, unknown to qmllint.
            content.item.goToInput.focusField() // qmllint disable type
    }

    objectName: "rangeScreen"
    height: content.item ? (content.item as Item).implicitHeight : scroller.height - scroller.topMargin - scroller.bottomMargin

    RangeWatch {
        id: watch

        rangeId: page.rangeId
        onLoadingChanged: chapterSync.schedule()
    }

    // The chapter being read follows the range once it is read.
    FrameScheduler {
        id: chapterSync

        onFrameDrawn: watch.syncChapterNumber()
        Component.onCompleted: schedule()
    }

    // Space and the media keys play or pause this range.
    RecitationFollower {
        id: follower

        rangeId: page.rangeId
    }

    Shortcut {
        sequences: ["Media Play", "Media Pause", "Toggle Media Play/Pause"]
        enabled: page.visible
        onActivated: follower.togglePlay()
    }
    Shortcut {
        sequence: "Space"
        // A button with the keyboard's focus takes Space itself, as a click.
        enabled: page.visible && !(page.Window.activeFocusItem as AbstractButton)
        onActivated: follower.togglePlay()
    }

    DotsLoading {
        anchors.centerIn: parent
        visible: watch.loading
    }

    ErrorRetry {
        objectName: "rangeFailed"
        anchors.centerIn: parent
        width: parent.width
        visible: watch.failed && !watch.hasRange
        textKey: "Read_failed"
        onRetryClicked: watch.retry()
    }

    Loader {
        id: content

        width: parent.width
        active: !watch.loading && watch.hasRange
        // qmllint disable unqualified
        sourceComponent: Column {
            readonly property alias goToInput: goToInput

            Item {
                width: 1
                height: 20
            }

            CustomSearchInput {
                id: goToInput

                width: parent.width
                chapterNumber: watch.chapterNumber
                versesCount: watch.versesCount
            }

            Item {
                width: 1
                height: 20
            }

            AbstractButton {
                id: title

                objectName: "chapterTitleButton"
                Accessible.role: Accessible.Button
                Accessible.name: watch.chapterTitle
                Accessible.description: qsTr("a11y_open_chapter")
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width, implicitWidth)
                implicitWidth: titleRow.implicitWidth + 32
                height: 36
                hoverEnabled: true
                onClicked: watch.openChapter()

                // The button takes its width from the row's id, so this content is made at once, not deferred.
                contentItem: Item { // qmllint disable deferred-property-id
                    Row {
                        id: titleRow

                        anchors.centerIn: parent
                        spacing: 10

                        Text {
                            objectName: "chapterTitleText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: watch.chapterTitle
                            color: AppServices.theme.form.onAccent
                            font: AppServices.theme.titleSmall.font
                        }

                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "open_in_new"
                            size: 22
                            color: AppServices.theme.form.onAccent
                        }
                    }
                }

                background: Rectangle {
                    radius: 8
                    color: title.hovered ? Qt.lighter(AppServices.theme.form.accent, 1.2) : AppServices.theme.form.accent

                    InkRipple {
                        anchors.fill: parent
                        clipRadius: 8
                        control: title
                        color: AppServices.theme.shell.barRipple
                    }
                }
            }

            Item {
                width: 1
                height: 20
            }

            RangeDetails {
                width: parent.width
                range: watch.range
                spotlightVerse: page.spotlightVerse
            }

            Item {
                width: 1
                height: 16
            }

            ErrorRetry {
                objectName: "rangeNeighboursFailed"
                width: parent.width
                visible: watch.failed
                textKey: "Read_failed"
                onRetryClicked: watch.retry()
            }

            Row {
                objectName: "rangeArrows"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: watch.showsArrows
                spacing: 50

                ShellIconButton {
                    objectName: "previousRangeButton"
                    iconName: "arrow_back"
                    label: qsTr("Previous")
                    enabled: watch.hasPrevRange
                    iconColor: enabled ? AppServices.theme.primaryColor : AppServices.theme.reading.disabledIcon
                    hoverColor: AppServices.theme.reading.hover
                    rippleColor: AppServices.theme.reading.ripple
                    onClicked: page.rangeChangeRequested(watch.prevRangeId())
                }

                ShellIconButton {
                    objectName: "nextRangeButton"
                    iconName: "arrow_forward"
                    enabled: watch.hasNextRange
                    iconColor: enabled ? AppServices.theme.primaryColor : AppServices.theme.reading.disabledIcon
                    hoverColor: AppServices.theme.reading.hover
                    rippleColor: AppServices.theme.reading.ripple
                    onClicked: page.rangeChangeRequested(watch.nextRangeId())
                }
            }
        }
        // qmllint enable unqualified
    }
}
